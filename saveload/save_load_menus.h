// What the save and load menus share: the slots they show are the slot table's, and their mode
// tabs switch to the other menu or leave a copy, move or delete mode.
#pragma once

#include <cstdint>

#include "saveload/save_load_menu.h"
#include "saveload/slot_table.h"

// A copy of the slot's table entry; an empty header outside the slots. True when a save is there.
bool read_slot_table_entry(int32_t slot, SaveSlotInfo& info);

// Loads the slot chosen in the menu (with takeover from the earlier game's saves), its cell marked
// meanwhile: a failed or declined load takes the mark away, one that is done closes the menus. The
// outcome reaches the menu only while it still exists.
void load_slot_for_menu(save_load_menu_t& menu, int32_t slot, bool takeover);

// A decide on the other menu's tab switches to it; on the own tab it leaves the mode that is
// active; a cancel goes back a step; anything else refuses.
void select_mode_tab(save_load_menu_t& menu, bool decided, menu2::CMenu2& tabs,
                     const menu2::GridT* cell);
