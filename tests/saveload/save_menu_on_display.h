// What the display suites that play the save menu share: the newest menu of the menu layer, and
// the pointer's move onto a slot's cell.
#pragma once

#include <memory>
#include <string>

#include "saveload/menu_layer.h"
#include "saveload/save_load_menu.h"
#include "saveload/slot_table.h"
#include "tests/scenario/program_on_display.h"

namespace display_test {

// The newest menu of the layer as a `Menu`, or null.
template <typename Menu>
Menu* TopMenu() {
  return open_menus().empty() ? nullptr : dynamic_cast<Menu*>(open_menus().back().get());
}

// xdotool's move onto the middle of the slot's cell (pages fill their left column first).
inline std::string MoveToCell(const std::string& window, const save_load_menu_t& menu,
                              int32_t slot) {
  const slot_screen_geometry_t& g = menu.geometry;
  const int32_t column = slot % kSlotsPerPage / menu.rows_per_page;
  const int32_t row = slot % menu.rows_per_page;
  return MoveToClient(
      window, static_cast<int>(g.grid_x + g.cell_width * (static_cast<float>(column) + 0.5f)),
      static_cast<int>(g.grid_y + g.cell_height * (static_cast<float>(row) + 0.5f)));
}

}  // namespace display_test
