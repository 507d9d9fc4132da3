// The load menu: the slot screen, with the automatic slots on a page of their own, from which a
// save is loaded.
#pragma once

#include <cstdint>

#include "saveload/save_load_menu.h"

class load_menu_t : public save_load_menu2_t {
 public:
  // A fresh menu opens on the page of the newest save; a menu that replaces another opens on its
  // requested page with the grid's cursor on the given cell.
  explicit load_menu_t(bool closable, int32_t requested_page = -1, int32_t regular_page = 0,
                       const menu2::GridT* cursor = nullptr);

  // Loads the slot, asking first for a regular one; a negative slot closes the menu.
  void choose_slot(int32_t slot) override;
  bool read_slot(int32_t slot, SaveSlotInfo& info) override;
  // A regular slot that holds a save, or any automatic slot.
  bool can_choose(int32_t slot, const SaveSlotInfo& info) override;
  void on_mode_tab_select(menu2::CMenu2& menu, bool decided, const menu2::GridT* cell) override;
};
