// What the slot screen's mode tests do and look at: a command of the bar, the question on top,
// the label in a slot and the sounds heard since the last look.
#pragma once

#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "saveload/message_box.h"
#include "saveload/save_load_menu.h"
#include "saveload/slot_table.h"

namespace slot_screen_test {

using Sounds = std::vector<std::string>;

// Chooses the command bar's item, as a click or the Enter key does.
inline void Command(save_load_menu_t& menu, int32_t id) {
  const menu2::GridT cell{0, id - 1};
  menu.command_bar->Select(&cell, true);
}

// The question on top of the screen, or null.
inline std::shared_ptr<messagebox_t> TopBox() {
  return open_menus().empty() ? nullptr
                              : std::dynamic_pointer_cast<messagebox_t>(open_menus().back());
}

// The label of the save in the slot, "(empty)" without one.
inline std::string Label(int32_t slot) {
  const SaveSlotInfo& entry = SlotTable()[static_cast<size_t>(slot)];
  return entry.exists ? std::string(HeaderText(entry.header.label)) : "(empty)";
}

inline Sounds TakeSounds(Sounds& sounds) { return std::exchange(sounds, {}); }

}  // namespace slot_screen_test
