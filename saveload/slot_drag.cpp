// Dragging a save with the pointer on the slot screen: once a press on a save has gone 16 pixels
// the save follows the pointer; dropped on a cell it is moved there (copied while Ctrl is held, or
// in a copy), dropped on the bin it is deleted after the question, dropped elsewhere nothing
// happens. While it is dragged the pages follow the pointer over their tabs.
#include <cstdint>

#include "media/input/input.h"
#include "menu2/ui_pointer.h"
#include "platform/dinput/dik_codes.h"
#include "platform/dinput/input_feed.h"
#include "saveload/menu_sound.h"
#include "saveload/save_load_menu.h"
#include "saveload/slot_screen_modes.h"
#include "services/shell.h"

namespace {

constexpr int64_t kDragDistance = 16;  // pixels from the press point
constexpr int32_t kCursorNormal = 1, kCursorOverBin = 2;

bool KeyHeld(uint8_t left, uint8_t right) {
  return (TheDIApplication->keys[left] & 0x80) != 0 || (TheDIApplication->keys[right] & 0x80) != 0;
}

bool LeftButtonHeld() { return (TheDIApplication->mouseState.rgbButtons[0] & 0x80) != 0; }

// The record of the current page's cell under the pointer, with the cell; null when none is.
save_load_menu_t::slot_cell_t* cell_under(save_load_menu_t& menu, const POINT& pointer,
                                          menu2::GridT* hit) {
  menu2::CMenu2* grid = menu.current_grid();
  if (grid == nullptr) return nullptr;
  *hit = grid->HitTest({static_cast<float>(pointer.x), static_cast<float>(pointer.y)});
  if (hit->column < 0) return nullptr;
  const menu2::CMenu2Item* item = grid->GetItem(*hit);
  return item != nullptr ? menu.cell_of(*item) : nullptr;
}

bool drawn_over(const save_load_menu_t::slot_cell_t& cell, const POINT& pointer) {
  const float x = static_cast<float>(pointer.x), y = static_cast<float>(pointer.y);
  return x >= cell.drawn_x && x < cell.drawn_x + cell.drawn_width && y >= cell.drawn_y &&
         y < cell.drawn_y + cell.drawn_height;
}

// The command widgets take no input while a save is dragged, so that no second operation starts.
// A title label in the mode tabs' place is enabled again too, or it would stay drawn inactive.
void enable_commands(save_load_menu_t& menu, bool enable) {
  if (menu.mode_tabs != nullptr) menu.mode_tabs->SetEnabled(enable);
  menu.command_bar->SetEnabled(enable);
}

void start_drag(save_load_menu_t& menu, menu2::CMenu2& grid,
                const save_load_menu_t::slot_cell_t& cell) {
  // A drag moves, except in a copy; afterwards the menu goes back to the step it was in.
  menu.drag_return_mode = first_step_of(menu.mode);
  menu.drag_mode =
      menu.drag_return_mode == kModeCopySource ? kModeCopyDestination : kModeMoveDestination;
  menu.drag_offset_x = cell.drawn_x - static_cast<float>(menu.press_point.x);
  menu.drag_offset_y = cell.drawn_y - static_cast<float>(menu.press_point.y);
  menu.dragged_slot = cell.slot;
  // The grid's own press is taken over: its release must not click.
  grid.press.reset();
  menu2::CWidgets* root = menu2::GetMenuRoot();
  root->lastPointerX = root->lastPointerY = menu2::kNoPointer;
  menu.set_mode(menu.dragged_slot, menu.drag_mode, false);  // the page is built anew
  menu.source_slot = menu.dragged_slot;
  enable_commands(menu, false);
}

// The button is held and no save is dragged yet. A press on a box over the screen is the box's.
void watch_press(save_load_menu_t& menu, const POINT& pointer) {
  if (menu.current_grid() == nullptr || menu.current_grid()->inTopGroup == 0) return;
  menu2::GridT hit;
  const save_load_menu_t::slot_cell_t* cell = cell_under(menu, pointer, &hit);
  if (cell == nullptr) return;
  if (!menu.press_recorded) {
    menu.press_recorded = true;
    menu.press_point = pointer;
    menu.pressed_cell = hit;
    return;
  }
  const int64_t dx = pointer.x - menu.press_point.x, dy = pointer.y - menu.press_point.y;
  if (dx * dx + dy * dy < kDragDistance * kDragDistance) return;
  menu.wait_for_release = true;
  if (hit == menu.pressed_cell && drawn_over(*cell, pointer) && cell->has_data)
    start_drag(menu, *menu.current_grid(), *cell);
}

// The button is held over the dragged save: Shift and Ctrl switch between moving and copying, and
// the pointer shows when the save would go to the bin.
void follow_drag(save_load_menu_t& menu, const POINT& pointer) {
  int32_t effective = menu.drag_mode;
  if (effective == kModeCopyDestination && KeyHeld(DIK_LSHIFT, DIK_RSHIFT))
    effective = kModeMoveDestination;
  else if (effective == kModeMoveDestination && KeyHeld(DIK_LCONTROL, DIK_RCONTROL))
    effective = kModeCopyDestination;
  if (menu.mode != effective) {
    menu.set_mode(menu.dragged_slot, effective, false);
    menu.source_slot = menu.dragged_slot;
  }
  if (menu.bin_image == nullptr || menu.dragged_slot >= kOrdinarySlotCount) return;
  if (RectHolds(menu.bin_rect, pointer)) {
    menu.pointer_over_bin = true;
    ShellServices().SetCursorShape(kCursorOverBin);
  } else if (menu.pointer_over_bin) {
    menu.pointer_over_bin = false;
    ShellServices().SetCursorShape(kCursorNormal);
  }
}

void drop(save_load_menu_t& menu, int32_t dragged, const POINT& pointer) {
  const int32_t return_mode = menu.drag_return_mode;
  menu2::GridT hit;
  const save_load_menu_t::slot_cell_t* cell = cell_under(menu, pointer, &hit);
  if (cell != nullptr && menu2::GetMenuRoot()->IsFirstOfGroup(menu.current_grid())) {
    menu.source_slot = dragged;
    menu.apply_mode_to_slot(cell->slot, return_mode);
    return;
  }
  if (menu.bin_image != nullptr && RectHolds(menu.bin_rect, pointer)) {
    if (dragged < kOrdinarySlotCount) {
      menu.mode = kModeDelete;
      menu.caption.clear();
      menu.apply_mode_to_slot(dragged, return_mode);
      return;
    }
    play_menu_sound("se003");  // an automatic save stays
  } else {
    play_menu_sound("se002");
  }
  if (menu.mode != return_mode) menu.set_mode(-1, return_mode, true);
}

}  // namespace

void save_load_menu_t::track_drag() {
  POINT pointer{menu2::kNoPointer, menu2::kNoPointer};
  const bool pointer_known = GetInputCursorPos(&pointer);
  if (LeftButtonHeld()) {
    if (!pointer_known) return;
    if (dragging())
      follow_drag(*this, pointer);
    else if (!wait_for_release)
      watch_press(*this, pointer);
    return;
  }
  wait_for_release = false;
  press_recorded = false;
  pressed_cell = {-1, -1};
  if (!dragging()) return;
  const int32_t dragged = dragged_slot;
  dragged_slot = -1;
  pointer_over_bin = false;
  enable_commands(*this, true);
  drop(*this, dragged, pointer);
}

void save_load_menu_t::on_page_hover(menu2::CMenu2& bar, const menu2::GridT& cell) {
  if (!dragging()) return;
  const menu2::CMenu2Item* tab = bar.GetItem(cell);
  if (tab == nullptr || tab->value == current_page) return;
  const menu2::GridT kept =
      current_grid() != nullptr ? current_grid()->GetCursor() : menu2::GridT{};
  if (const auto grid = show_page(tab->value)) grid->SetCursor(kept);
}
