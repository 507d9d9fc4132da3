// The save menu: the slot screen whose every regular slot can be chosen to save the game into it.
#pragma once

#include <cstdint>

#include "saveload/save_load_menu.h"

class save_menu_t : public save_load_menu2_t {
 public:
  // A fresh menu opens on the page of the newest save; a menu that replaces another opens on its
  // requested page with the grid's cursor on the given cell.
  explicit save_menu_t(bool closable, int32_t requested_page = -1, int32_t regular_page = 0,
                       const menu2::GridT* cursor = nullptr);

  // Saves into the slot, asking first when it holds a save; a negative slot closes the menu.
  void choose_slot(int32_t slot) override;
  bool read_slot(int32_t slot, SaveSlotInfo& info) override;
  // Every regular slot, with or without a save.
  bool can_choose(int32_t slot, const SaveSlotInfo& info) override;
  void on_mode_tab_select(menu2::CMenu2& menu, bool decided, const menu2::GridT* cell) override;
};
