// Drawing the slot screen: the cells, the page tabs, the command items and the frame's extras.
#include "saveload/save_load_menu.h"

void save_load_menu_t::draw_slot_cell(const menu2::CMenu2& grid,
                                      const menu2::CMenu2Item::SDrawParam& params) {
  menu2::CDefaultDraw()(grid, params);
}
void save_load_menu_t::draw_page_tab(const menu2::CMenu2& bar,
                                     const menu2::CMenu2Item::SDrawParam& params) {
  menu2::CDefaultDraw()(bar, params);
}
void save_load_menu_t::draw_command_item(const menu2::CMenu2& bar,
                                         const menu2::CMenu2Item::SDrawParam& params) {
  menu2::CDefaultDraw()(bar, params);
}
void save_load_menu_t::draw_frame_extras(const menu2::CMenu2&) {}
void save_load_menu_t::draw_drag_ghost(const menu2::CMenu2&) {}
