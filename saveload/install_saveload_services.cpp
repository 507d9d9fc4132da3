// The save files' entries of the save menus' services.
#include "saveload/install_saveload_services.h"

#include "saveload/confirmations.h"
#include "saveload/global_flags.h"
#include "saveload/menu_layer.h"
#include "saveload/menu_operations.h"
#include "saveload/save_capture.h"
#include "saveload/save_data.h"
#include "saveload/save_load.h"
#include "saveload/save_load_actions.h"
#include "saveload/save_menu_items.h"
#include "saveload/save_write.h"
#include "saveload/slot_table.h"
#include "saveload/takeover.h"
#include "saveload/thumbnail_files.h"
#include "services/save_menus.h"

namespace {

// A load of "the newest save" from a script is a load of the last automatic slot.
int32_t LastAutoSlotFound() {
  if (LastAutoSlot() < 0) FindNewestAutoSlot();
  return LastAutoSlot();
}

bool IsQuickSlotUsed() {
  LoadSlotHeaders();
  return SlotTable()[0].exists;
}

// The scenario's full reset: every menu of the layer, the script's slot menus included.
void CloseSystemLayerMenus() {
  close_all_menus();
  close_script_save_menu();
  close_script_load_menu();
}

// The menu layer's operations under the names the window and the scenario call.
void InstallMenuLayerServices(save_menus_services& t) {
  t.is_menu_open = is_slot_menu_open;
  t.OpenMenuCount = [] { return static_cast<int32_t>(open_menus().size()); };
  t.close_all_menus = close_menus;
  t.CloseSystemLayerMenus = CloseSystemLayerMenus;
  t.can_open_system_menu = can_open_system_menu;
  t.toggle_system_menu = toggle_system_menu;
  t.IsMessageBoxOpen = is_messagebox_open;
  t.IsEndMessageBoxOpen = is_end_messagebox_open;
  t.RequestReturnToTitle = [] { confirm_return_to_title(); };
  t.RequestQuit = confirm_quit;
  t.open_save_menu = [](int32_t fromScript) { return open_save_menu(fromScript != 0); };
  t.open_load_menu = [](int32_t fromScript) { return open_load_menu(fromScript != 0); };
  t.open_import_menu = open_import_menu;
  t.open_export_menu = open_export_menu;
}

}  // namespace

void InstallSaveLoadServices() {
  save_menus_services& t = SaveMenusServices();
  t.do_slot_command = [](int32_t command, int32_t ask, int32_t notice) {
    do_slot_command(command, ask, notice);
  };
  t.UpdateSaveMenus = UpdateSaveMenus;
  t.LoadSlotHeaders = LoadSlotHeaders;
  t.IsQuickSlotUsed = IsQuickSlotUsed;
  t.NewestSaveSlot = LastAutoSlotFound;
  t.PushGameData = PushGameData;
  t.TakeOwnHallThumbnail = TakeOwnHallThumbnailUnderScreen;
  t.SaveGameData = SaveGameData;
  t.CurrentSavePoint = CurrentSavePoint;
  t.LoadGameData = [](int32_t kind, int32_t loadCommand, bool interactive) {
    return LoadGameData(kind != 0, loadCommand, interactive);
  };
  t.RestoreGlobalFlags = [] { RestoreGlobalFlags(); };
  t.SaveThumbnail = [](int32_t slot, D3DTexture* thumbnail, const char* caption) {
    return SaveThumbnail(thumbnail, slot, caption != nullptr ? caption : "") == 0;
  };
  t.DeleteSlotThumbnail = [](int32_t slot) { DeleteSlotThumbnail(slot); };
  t.check_takeover_version = [](uint32_t minimumVersion) {
    return check_takeover_version(minimumVersion).ok;
  };
  InstallMenuLayerServices(t);
}
