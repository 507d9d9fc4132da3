// Searches of the open-menu stack by the menus' classes, front to back, and the openers.
#include "saveload/menu_operations.h"

#include <algorithm>
#include <memory>

#include "core/shell_state.h"
#include "saveload/message_box.h"
#include "saveload/system_menu.h"
#include "scenario/scenario_movie.h"

namespace {

template <typename Menu>
bool IsOpen() {
  return std::any_of(open_menus().begin(), open_menus().end(), [](const auto& entry) {
    return dynamic_cast<const Menu*>(entry.get()) != nullptr;
  });
}

}  // namespace

bool is_messagebox_open() { return IsOpen<messagebox_t>(); }
bool is_end_messagebox_open() { return IsOpen<end_messagebox_t>(); }

bool open_system_menu() {
  if (IsOpen<system_menu_t>()) return false;
  open_menus().push_back(std::make_shared<system_menu_t>());
  return true;
}

bool can_open_system_menu() {
  if (IsOpen<system_menu_t>()) return !is_other_closable_menu_open();
  return QuitFlag == 0 && !IsScenarioMoviePlaying();
}

bool toggle_system_menu() {
  if (IsOpen<system_menu_t>()) return close_menus(false);
  return can_open_system_menu() && open_system_menu();
}

bool is_other_closable_menu_open() {
  return std::any_of(open_menus().begin(), open_menus().end(), [](const auto& entry) {
    return entry->closable && dynamic_cast<const system_menu_t*>(entry.get()) == nullptr;
  });
}
