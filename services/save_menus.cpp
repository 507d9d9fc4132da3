// Interim bodies of the save menus' services: no slots, menus or boxes exist, so commands do
// nothing, nothing is open and nothing can be opened.
#include "services/save_menus.h"

namespace {

save_menus_services MakeInterim() {
  save_menus_services t{};
  t.do_slot_command = [](int32_t, int32_t, int32_t) {};
  t.UpdateSaveMenus = [](HMENU) {};
  t.LoadSlotHeaders = [] {};
  t.IsQuickSlotUsed = [] { return false; };
  t.is_menu_open = [] { return false; };
  t.can_open_system_menu = [] { return false; };
  t.toggle_system_menu = [] { return false; };
  t.IsMessageBoxOpen = [] { return false; };
  t.IsEndMessageBoxOpen = [] { return false; };
  t.RequestReturnToTitle = [] {};
  t.RequestQuit = [] {};
  t.open_save_menu = [](int32_t) { return false; };
  t.open_load_menu = [](int32_t) { return false; };
  t.open_import_menu = [] { return false; };
  t.open_export_menu = [] { return false; };
  t.check_takeover_version = [](uint32_t) { return false; };
  return t;
}

}  // namespace

save_menus_services& SaveMenusServices() {
  static save_menus_services table = MakeInterim();
  return table;
}
