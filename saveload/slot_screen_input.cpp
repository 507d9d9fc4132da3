// How the keyboard, the pad and the pointer move between the slot screen's pages and widgets.
#include "saveload/save_load_menu.h"

menu2::Input_ID save_load_menu_t::common_input(menu2::CMenu2&, menu2::Input_ID, bool, bool) {
  return menu2::Input_ID{};
}
menu2::Input_ID save_load_menu_t::mode_tabs_input(menu2::CMenu2& menu, menu2::Input_ID id,
                                                  bool repeat, bool by_pointer) {
  return common_input(menu, id, repeat, by_pointer);
}
menu2::Input_ID save_load_menu_t::command_bar_input(menu2::CMenu2& menu, menu2::Input_ID id,
                                                    bool repeat, bool by_pointer) {
  return common_input(menu, id, repeat, by_pointer);
}
menu2::Input_ID save_load_menu_t::page_tabs_input(menu2::CMenu2& menu, menu2::Input_ID id,
                                                  bool repeat, bool by_pointer) {
  return common_input(menu, id, repeat, by_pointer);
}
menu2::Input_ID save_load_menu_t::page_grid_input(menu2::CMenu2& menu, menu2::Input_ID id,
                                                  bool repeat, bool by_pointer) {
  return common_input(menu, id, repeat, by_pointer);
}
void save_load_menu_t::read_number_keys() {}
