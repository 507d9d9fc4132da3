// The import and export menus' classes: slot screens that pick a save of this game or of the
// earlier game, as the start of an import or as either end of an export. Each menu combines its
// facets (direction, end, whose saves), which share one slot screen as their virtual base.
#pragma once

#include <cstdint>
#include <string>

#include "saveload/save_load_menu.h"
#include "saveload/slot_table.h"

class port_menu_t : public save_load_menu_t {
 public:
  using save_load_menu_t::save_load_menu_t;
};

// The direction.
class import_menu_t : public virtual port_menu_t {};
class export_menu_t : public virtual port_menu_t {};

// Which end of an export the menu picks.
class source_menu_t : public virtual port_menu_t {};
class destination_menu_t : public virtual port_menu_t {};

// The slots are this game's saves, as the slot table holds them.
class self_menu_t : public virtual port_menu_t {
 public:
  bool read_slot(int32_t slot, SaveSlotInfo& info) override;
};

// The slots are the earlier game's saves, read from its save folder.
class fellow_menu_t : public virtual port_menu_t {
 public:
  bool read_slot(int32_t slot, SaveSlotInfo& info) override;
};

// A port menu's caption: the format filled with the earlier game's title.
std::string port_menu_caption(const char* format);
