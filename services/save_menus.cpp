// Interim bodies of the save menus' services: no slots, menus or boxes exist, so commands do
// nothing, nothing is open and nothing can be opened, no save or thumbnail is read or written, and
// the quit question is answered yes at once.
#include "services/save_menus.h"

#include "platform/win32/messages.h"
#include "platform/win32/window.h"

namespace {

constexpr const char* kMainWindowClass = "corvalis_plus";
constexpr UINT kMsgClose = 0x40A;

// Without the quit confirmation its yes path runs at once: no farewell voice, so no wait before
// the close message.
void QuitAtOnce() {
  if (HWND window = FindWindowA(kMainWindowClass, nullptr)) PostMessageA(window, kMsgClose, 0, 0);
}

save_menus_services SaveMenusMakeInterim() {
  save_menus_services t{};
  t.do_slot_command = [](int32_t, int32_t, int32_t) {};
  t.UpdateSaveMenus = [](HMENU) {};
  t.LoadSlotHeaders = [] {};
  t.IsQuickSlotUsed = [] { return false; };
  t.is_menu_open = [] { return false; };
  t.OpenMenuCount = [] { return 0; };
  t.close_all_menus = [](bool) { return false; };
  t.CloseSystemLayerMenus = [] {};
  t.can_open_system_menu = [] { return false; };
  t.toggle_system_menu = [] { return false; };
  t.IsMessageBoxOpen = [] { return false; };
  t.IsEndMessageBoxOpen = [] { return false; };
  t.RequestReturnToTitle = [] {};
  t.RequestQuit = QuitAtOnce;
  t.open_save_menu = [](int32_t) { return false; };
  t.open_load_menu = [](int32_t) { return false; };
  t.open_import_menu = [] { return false; };
  t.open_export_menu = [] { return false; };
  t.NewestSaveSlot = [] { return -1; };
  t.PushGameData = [](const char*, const char*, bool) { return 3; };
  t.SaveGameData = [](int32_t, bool, bool) { return 2; };
  t.CurrentSavePoint = []() -> const SavePointHeader& {
    static const SavePointHeader none;
    return none;
  };
  t.LoadGameData = [](int32_t, int32_t, bool) { return 1; };
  t.RestoreGlobalFlags = [] {};
  t.TakeOwnHallThumbnail = [] {};
  t.SaveThumbnail = [](int32_t, D3DTexture*, const char*) { return false; };
  t.DeleteSlotThumbnail = [](int32_t) {};
  t.check_takeover_version = [](uint32_t) { return false; };
  return t;
}

}  // namespace

save_menus_services& SaveMenusServices() {
  static save_menus_services table = SaveMenusMakeInterim();
  return table;
}
