// Menu states: under a disguise only exit and the disguise commands stay enabled; otherwise each
// item follows what the scenario and the system menu layer allow now.
#include "shell/window/menu_states.h"

#include "core/settings.h"
#include "media/device/d3d_application.h"
#include "platform/win32/popup_menu.h"
#include "services/save_menus.h"
#include "services/scenario.h"
#include "shell/frame_loop.h"
#include "shell/screenshot/screenshot_command.h"
#include "shell/window/accelerators.h"
#include "shell/window/main_menu.h"
#include "shell/window/main_window.h"

namespace {

// The scenario's switches the menu reads.
constexpr int32_t kLoadAllowed = 0;
// Passed to GetSystemFlag as is, like its neighbours; the auto and skip flags only drive check
// marks, while CanToggleAuto and CanToggleSkip decide the greying.
constexpr int32_t kSaveAllowed = 1;
constexpr int32_t kTitleAllowed = 2;
constexpr int32_t kAutoMode = 3;
constexpr int32_t kSkipActive = 14;

UINT Greyed(bool greyed) { return greyed ? MF_GRAYED : MF_ENABLED; }

// True only for a popup hanging directly from the bar. GetSubMenu returns null for an item without
// a popup, so a null argument is turned away first or it would match such an item.
bool IsBarMenu(HMENU popup) {
  if (MainMenu == nullptr || popup == nullptr) return false;
  for (int i = 0; i < GetMenuItemCount(MainMenu); ++i) {
    if (GetSubMenu(MainMenu, i) == popup) return true;
  }
  return false;
}

// Goes by position, so items without a command of their own are reached too. A failed count is -1
// and the loop does nothing.
void SetAllItems(HMENU popup, UINT state) {
  for (int i = 0; i < GetMenuItemCount(popup); ++i)
    EnableMenuItem(popup, static_cast<UINT>(i), MF_BYPOSITION | state);
}

// Greys everything first, then enables the exceptions; the other order would grey them again. A
// command absent from this popup is simply not found.
void SetDisguisedStates(HMENU popup) {
  SetAllItems(popup, MF_GRAYED);
  for (const WORD command : {kCmdExit, kCmdDisguise, kCmdDisguiseKey})
    EnableMenuItem(popup, command, MF_BYCOMMAND | MF_ENABLED);
}

// Greyed unless allowed; allowed items are G: greyed only while a message box of the layer is open.
UINT AllowedOrGreyed(bool allowed, UINT g) { return allowed ? g : MF_GRAYED; }

// An open system menu blocks loading and saving but not the return to title. Exit ignores g and
// heeds only its own message box. With loading allowed, no menu open and no quick slot used, Load
// gets g and Quick Load stays greyed.
void SetFileStates(HMENU file, UINT g) {
  save_menus_services& menus = SaveMenusServices();
  const scenario_services& scenario = ScenarioServices();
  const bool menuOpen = menus.is_menu_open();
  const bool canLoad = scenario.GetSystemFlag(kLoadAllowed) && !menuOpen;
  const bool canSave = scenario.GetSystemFlag(kSaveAllowed) && !menuOpen;
  const auto set = [file](int position, UINT state) {
    EnableMenuItem(file, static_cast<UINT>(position), MF_BYPOSITION | state);
  };
  set(kFileLoad, AllowedOrGreyed(canLoad, g));
  set(kFileQuickLoad, AllowedOrGreyed(canLoad && menus.IsQuickSlotUsed(), g));
  set(kFileSave, AllowedOrGreyed(canSave, g));
  set(kFileQuickSave, AllowedOrGreyed(canSave, g));
  set(kFileReturnToTitle, AllowedOrGreyed(scenario.GetSystemFlag(kTitleAllowed), g));
  set(kFileExit, Greyed(menus.IsEndMessageBoxOpen()));
}

// Without a device application this is false, so the screen mode item is greyed.
bool CanRenderWindowed() {
  const D3DApplication* app = TheD3DApplication;
  return app != nullptr && (app->caps.Caps2 & D3DCAPS2_CANRENDERWINDOWED) != 0;
}

void SetGameStates(HMENU popup) {
  save_menus_services& menus = SaveMenusServices();
  const scenario_services& scenario = ScenarioServices();
  // Clears what an earlier opening left, such as the greying of a disguise; the narrower rules
  // below must therefore come after it.
  SetAllItems(popup, MF_ENABLED);
  const UINT g = Greyed(menus.IsMessageBoxOpen());
  const HMENU file = GetSubMenu(MainMenu, kFileMenu);
  if (popup == file) SetFileStates(file, g);
  const auto set = [popup](WORD command, UINT state) {
    EnableMenuItem(popup, command, MF_BYCOMMAND | state);
  };
  set(kCmdScreenMode, Greyed(!CanRenderWindowed()));
  set(kCmdBacklog, AllowedOrGreyed(scenario.CanOpenBacklog(), g));
  set(kCmdSystemMenu, AllowedOrGreyed(menus.can_open_system_menu(), g));
  set(kCmdSettingsSound, g);
  set(kCmdAutoMode, Greyed(!scenario.CanToggleAuto()));
  set(kCmdSkipMode, Greyed(!scenario.CanToggleSkip()));
  set(kCmdScreenshotPost, Greyed(!ScreenshotPostingAllowed()));
  // Gets the File menu whichever bar menu is opening, which is why file is looked up before the
  // comparison.
  menus.UpdateSaveMenus(file);
}

// The format numbers are those SetCaptureFormat stores: 1, 3 and 0. Another stored value leaves
// all three unchecked.
void SetCheckMarks(HMENU popup) {
  const scenario_services& scenario = ScenarioServices();
  const int32_t format = Settings.CaptureFormat;
  const auto check = [popup](WORD command, bool checked) {
    CheckMenuItem(popup, command, MF_BYCOMMAND | (checked ? MF_CHECKED : MF_UNCHECKED));
  };
  check(kCmdScreenMode, IsFullScreen());
  check(kCmdSkipMode, scenario.GetSystemFlag(kSkipActive));
  check(kCmdAutoMode, scenario.GetSystemFlag(kAutoMode));
  check(kCmdDisguise, IsDisguiseActive());
  check(kCmdCaptureJpeg, format == 1);
  check(kCmdCapturePng, format == 3);
  check(kCmdCaptureBitmap, format == 0);
}

}  // namespace

void SetMenuStates(HMENU popup) {
  if (IsBarMenu(popup)) {
    if (IsDisguiseActive()) {
      SetDisguisedStates(popup);
    } else {
      SetGameStates(popup);
    }
  }
  // Changes only the marks, so the greying set above survives.
  SetCheckMarks(popup);
}
