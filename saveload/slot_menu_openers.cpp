// The slot menus on the open-menu stack: whether one is open, opening the save and load menus, and
// closing those a script opened.
#include <algorithm>
#include <memory>

#include "saveload/load_menu.h"
#include "saveload/menu_operations.h"
#include "saveload/save_menu.h"

namespace {

const save_load_menu_t* as_slot_menu(const std::shared_ptr<toplevel_menu_t>& entry) {
  return dynamic_cast<const save_load_menu_t*>(entry.get());
}

// The first slot menu of the kind that a script opened.
std::shared_ptr<toplevel_menu_t> script_slot_menu(int32_t kind) {
  const auto& stack = open_menus();
  const auto found = std::find_if(stack.begin(), stack.end(), [kind](const auto& entry) {
    const save_load_menu_t* menu = as_slot_menu(entry);
    return menu != nullptr && !menu->closable && menu->kind == kind;
  });
  return found != stack.end() ? *found : nullptr;
}

// A menu that a script opened stays the only slot menu until it closes itself.
template <typename Menu>
bool open_slot_menu(bool from_script) {
  if (is_script_slot_menu_open()) return false;
  open_menus().push_back(std::make_shared<Menu>(!from_script));
  return true;
}

bool close_script_slot_menu(int32_t kind) {
  const std::shared_ptr<toplevel_menu_t> menu = script_slot_menu(kind);
  return menu && menu->close(true);
}

}  // namespace

bool is_slot_menu_open() {
  return std::any_of(open_menus().begin(), open_menus().end(),
                     [](const auto& entry) { return as_slot_menu(entry) != nullptr; });
}

bool is_script_slot_menu_open() {
  return std::any_of(open_menus().begin(), open_menus().end(), [](const auto& entry) {
    const save_load_menu_t* menu = as_slot_menu(entry);
    return menu != nullptr && !menu->closable;
  });
}

bool open_save_menu(bool from_script) { return open_slot_menu<save_menu_t>(from_script); }

bool open_load_menu(bool from_script) { return open_slot_menu<load_menu_t>(from_script); }

bool open_slot_menu_over_system_menu(bool save) {
  const std::shared_ptr<save_load_menu_t> menu =
      save ? std::shared_ptr<save_load_menu_t>(std::make_shared<save_menu_t>(true))
           : std::make_shared<load_menu_t>(true);
  // A click on the system menu's row opens the screen under the pointer: the second click of a
  // quick double click, which comes before the player has seen the screen, works nothing of it.
  menu->refuse_rest_of_opening_double_click();
  open_menus().push_back(menu);
  return true;
}

bool close_script_save_menu() { return close_script_slot_menu(kSlotMenuSave); }

bool close_script_load_menu() { return close_script_slot_menu(kSlotMenuLoad); }
