// A script's import and export menus: the player's system menu cannot close them, and like every
// slot screen they do not open over a slot screen a script opened.
#include <memory>

#include "saveload/export_menus.h"
#include "saveload/import_menu.h"
#include "saveload/menu_operations.h"

bool open_import_menu() {
  if (is_script_slot_menu_open()) return false;
  open_menus().push_back(std::make_shared<direct_import_menu_t>(false));
  return true;
}

bool open_export_menu() {
  if (is_script_slot_menu_open()) return false;
  open_menus().push_back(std::make_shared<export_src_menu_t>(false));
  return true;
}
