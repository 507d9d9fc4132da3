// How the keyboard, the pad and the pointer move between the slot screen's pages and widgets, and
// the number keys that open a page.
#include "media/input/input.h"
#include "platform/dinput/dik_codes.h"
#include "saveload/menu_sound.h"
#include "saveload/save_load_menu.h"

namespace {

constexpr menu2::Input_ID kConsumed = static_cast<menu2::Input_ID>(-1);
constexpr menu2::Input_ID kNotConsumed = static_cast<menu2::Input_ID>(0);

// Activates the widget and, unless the pointer moved it there, glides the pointer to its cursor.
void Focus(menu2::CMenu2* widget, bool by_pointer) {
  if (widget == nullptr) return;
  widget->Activate();
  if (!by_pointer) widget->RequestPointer(false, false);
}

bool IsPageUp(menu2::Input_ID id) {
  return id == menu2::INPUT_PAGE_UP || id == menu2::INPUT_PAGE_UP_SHIFT;
}
bool IsPageDown(menu2::Input_ID id) {
  return id == menu2::INPUT_PAGE_DOWN || id == menu2::INPUT_PAGE_DOWN_SHIFT;
}

}  // namespace

int32_t save_load_menu_t::step_page(int32_t step, bool wrap) const {
  const auto count = static_cast<int32_t>(page_count);
  const int32_t page = current_page + step;
  if (!wrap) return page;
  return (page % count + count) % count;
}

menu2::Input_ID save_load_menu_t::common_input(menu2::CMenu2&, menu2::Input_ID id, bool repeat,
                                               bool by_pointer) {
  int32_t page = current_page;
  switch (id) {
    case menu2::INPUT_PAGE_UP:
    case menu2::INPUT_PAGE_UP_SHIFT:
    case menu2::INPUT_WHEEL_UP: page = step_page(-1, !repeat && IsPageUp(id)); break;
    case menu2::INPUT_PAGE_DOWN:
    case menu2::INPUT_PAGE_DOWN_SHIFT:
    case menu2::INPUT_WHEEL_DOWN: page = step_page(1, !repeat && IsPageDown(id)); break;
    case menu2::INPUT_HOME:
    case menu2::INPUT_HOME_SHIFT: page = 0; break;
    case menu2::INPUT_END:
    case menu2::INPUT_END_SHIFT: page = static_cast<int32_t>(page_count) - 1; break;
    case menu2::INPUT_NEXT_WIDGET:
      Focus(command_bar != nullptr ? command_bar.get() : mode_tabs.get(), by_pointer);
      return kConsumed;
    case menu2::INPUT_PREV_WIDGET:
      Focus(mode_tabs != nullptr ? mode_tabs.get() : command_bar.get(), by_pointer);
      return kConsumed;
    default: return kNotConsumed;
  }
  turn_to_page(page);
  Focus(current_grid(), by_pointer);
  return kConsumed;
}

menu2::Input_ID save_load_menu_t::tab_input(menu2::CMenu2& widget, menu2::Input_ID id, bool repeat,
                                            bool by_pointer, menu2::CMenu2* previous,
                                            menu2::CMenu2* next) {
  if (id != menu2::INPUT_PREV_WIDGET && id != menu2::INPUT_NEXT_WIDGET)
    return common_input(widget, id, repeat, by_pointer);
  Focus(id == menu2::INPUT_PREV_WIDGET ? previous : next, by_pointer);
  return kConsumed;
}

menu2::Input_ID save_load_menu_t::mode_tabs_input(menu2::CMenu2& widget, menu2::Input_ID id,
                                                  bool repeat, bool by_pointer) {
  return tab_input(widget, id, repeat, by_pointer,
                   command_bar != nullptr ? command_bar.get() : current_grid(), current_grid());
}

menu2::Input_ID save_load_menu_t::command_bar_input(menu2::CMenu2& widget, menu2::Input_ID id,
                                                    bool repeat, bool by_pointer) {
  return tab_input(widget, id, repeat, by_pointer, current_grid(),
                   mode_tabs != nullptr ? mode_tabs.get() : current_grid());
}

menu2::Input_ID save_load_menu_t::page_tabs_input(menu2::CMenu2& bar, menu2::Input_ID id,
                                                  bool repeat, bool by_pointer) {
  if (id == menu2::INPUT_UP || id == menu2::INPUT_DOWN) {
    menu2::CMenu2* grid = current_grid();
    if (repeat || grid == nullptr) return kConsumed;
    grid->SetCursorRow(id == menu2::INPUT_UP ? rows_per_page - 1 : 0);
    Focus(grid, by_pointer);
    return kConsumed;
  }
  if (id == menu2::INPUT_LEFT || id == menu2::INPUT_RIGHT) {
    const int32_t page = step_page(id == menu2::INPUT_LEFT ? -1 : 1, !repeat);
    if (page == current_page || turn_to_page(page) == nullptr) return kConsumed;
    bar.SetCursor({current_page, 0});
    Focus(&bar, by_pointer);
    return kConsumed;
  }
  return common_input(bar, id, repeat, by_pointer);
}

menu2::Input_ID save_load_menu_t::page_grid_input(menu2::CMenu2& grid, menu2::Input_ID id,
                                                  bool repeat, bool by_pointer) {
  const menu2::GridT cursor = grid.GetCursor();
  const bool off_top = id == menu2::INPUT_UP && cursor.row == 0;
  const bool off_bottom = id == menu2::INPUT_DOWN && cursor.row == rows_per_page - 1;
  if (off_top || off_bottom) {
    if (!repeat) {
      menu->SetCursor({current_page, 0});
      Focus(menu.get(), by_pointer);
    }
    return kConsumed;
  }
  const bool off_left = id == menu2::INPUT_LEFT && cursor.column == 0;
  const bool off_right = id == menu2::INPUT_RIGHT && cursor.column == columns_per_page - 1;
  if (off_left || off_right) {
    const int32_t page = step_page(off_left ? -1 : 1, !repeat);
    const auto shown = page != current_page ? show_page(page) : nullptr;
    if (shown != nullptr) {
      shown->SetCursor({off_left ? columns_per_page - 1 : 0, cursor.row});
      Focus(shown.get(), by_pointer);
    }
    return kConsumed;
  }
  return common_input(grid, id, repeat, by_pointer);
}

void save_load_menu_t::read_number_keys() {
  static constexpr uint8_t kKeys[kDeleteKeyFlag] = {DIK_1, DIK_2, DIK_3, DIK_4, DIK_5,    DIK_6,
                                                    DIK_7, DIK_8, DIK_9, DIK_0, DIK_MINUS};
  if (TheDIApplication == nullptr) return;
  for (size_t index = 0; index < kDeleteKeyFlag; ++index) {
    const bool down = (TheDIApplication->keys[kKeys[index]] & 0x80) != 0;
    const bool pressed = down && key_down[index] == 0;
    key_down[index] = down ? 1 : 0;
    if (!pressed || menu->enabled == 0 || menu->inTopGroup == 0) continue;
    if (index >= page_count) continue;
    turn_to_page(static_cast<int32_t>(index));
    if (menu2::CMenu2* grid = current_grid()) grid->RaiseGroup(true);
    play_menu_sound("se001");
  }
}
