// The import menu: lists the earlier game's saves; the chosen one is taken over and starts this
// game from it.
#pragma once

#include <cstdint>
#include <string>

#include "saveload/port_menu.h"

class direct_import_menu_t : public import_menu_t, public fellow_menu_t {
 public:
  // A fresh menu, on the page of the newest save.
  explicit direct_import_menu_t(bool closable);
  // A menu that replaces another on its page and cursor cell.
  direct_import_menu_t(bool closable, int32_t requested_page, int32_t regular_page,
                       const menu2::GridT* cursor);

  // Takes the slot over; a negative slot closes the menu.
  void choose_slot(int32_t slot) override;
  std::string default_caption() override;
  // Saves that may cross: readable, difficulty not negative, continue bit or guild rank 10.
  bool can_choose(int32_t slot, const SaveSlotInfo& info) override;
};
