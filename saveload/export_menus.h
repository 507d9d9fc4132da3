// The export menus: the source menu lists this game's saves; the chosen one leads to a destination
// menu of the earlier game's slots, into which it is written. The two replace each other on the
// same page: cancelling the destination, a refused destination or the end of an export goes back
// to the source.
#pragma once

#include <cstdint>
#include <string>

#include "saveload/port_menu.h"

class export_src_menu_t : public export_menu_t, public source_menu_t, public self_menu_t {
 public:
  // A fresh menu, on the page of the newest save.
  explicit export_src_menu_t(bool closable);
  // A menu that replaces another on its page and cursor cell.
  export_src_menu_t(bool closable, int32_t requested_page, int32_t regular_page,
                    const menu2::GridT* cursor);

  // An eligible slot opens the destination menu for it; a negative slot closes the menu.
  void choose_slot(int32_t slot) override;
  std::string default_caption() override;
  // Saves that may cross: readable, difficulty not negative, continue bit or guild rank 16.
  bool can_choose(int32_t slot, const SaveSlotInfo& info) override;
};

class export_dest_menu_t : public export_menu_t, public destination_menu_t, public fellow_menu_t {
 public:
  export_dest_menu_t(bool closable, int32_t requested_page, int32_t regular_page,
                     const menu2::GridT* cursor, int32_t export_source);

  // Writes the source into the slot, asking first when the slot holds a save; a negative slot
  // goes back to the source menu.
  void choose_slot(int32_t slot) override;
  std::string default_caption() override;
  // Any of the earlier game's regular slots, with or without a save.
  bool can_choose(int32_t slot, const SaveSlotInfo& info) override;

  // The slot of this game chosen in the source menu.
  const int32_t export_source;
};
