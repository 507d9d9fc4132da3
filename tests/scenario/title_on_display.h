// What the display suites of the sample's title share: when the title takes input, and the ways to
// save and to return to the title that the player is offered at a moment.
#pragma once

#include <string>
#include <utility>
#include <vector>

#include "core/process.h"
#include "platform/win32/popup_menu.h"
#include "scenario/engine_switches.h"
#include "scenario/message_state.h"
#include "scenario/message_window_parts.h"
#include "scenario/pictures.h"
#include "scenario/title_menu.h"
#include "scenario/title_process.h"
#include "script/script_stack.h"
#include "shell/window/main_menu.h"
#include "shell/window/main_window.h"
#include "shell/window/menu_states.h"

namespace display_test {

// The title is up with that many pickable items laid out, their entrance motions are over, and it
// takes clicks and keys: for a tenth of a second of the game's time after a script hands it back
// (the gallery opened, a picture or a replay over) it ignores them, however few frames that is.
inline bool TitleSettled(size_t pickable) {
  if (!IsTopProcess("Title") || TheTitleMenu == nullptr ||
      TheTitleMenu->cursor.hotSpots.size() != pickable || TheTitleMenu->mouseDelay > 0)
    return false;
  for (const auto& item : TheTitleMenu->items)
    for (const TitleMotionRecord& motion : item->motions)
      if ((motion.stateMask & 1) != 0 && motion.duration != 0) return false;
  return true;
}

// The middle of the gallery's first thumbnail, in canvas pixels at the default window size.
inline constexpr POINT kFirstTile{312, 245};

// The module of the top script frame; empty without one.
inline std::string TopModule() {
  const char* module = GetCurrentScriptName();
  return module != nullptr ? module : "";
}

// The gallery's picture viewer stands over the title, waiting for the player.
inline bool GalleryPictureShown() {
  return TopModule() == "title_cg" && IsTopProcess("Script") && FindLayer("viewer") != nullptr &&
         TheMessageState.pageWaiting;
}

// The ways to save the player is offered now: the message window's buttons, the window's file menu
// as it shows its items when opened, and the system menu's row.
inline std::vector<std::string> SavesOffered() {
  std::vector<std::string> offered;
  if (ButtonAvailable(kSaveButton)) offered.push_back("SAVE button");
  if (ButtonAvailable(kQuickSaveButton)) offered.push_back("QSAVE button");
  const HMENU file = MainMenu != nullptr ? GetSubMenu(MainMenu, kFileMenu) : nullptr;
  if (file == nullptr) {
    offered.push_back("(no file menu)");
    return offered;
  }
  SetMenuStates(file);
  for (const auto& [position, name] : {std::pair{kFileSave, "file menu's save"},
                                       std::pair{kFileQuickSave, "file menu's quick save"}})
    if ((GetMenuState(file, static_cast<UINT>(position), MF_BYPOSITION) & MF_GRAYED) == 0)
      offered.push_back(name);
  if (TheEngineSwitches[kSaveAllowed] != 0) offered.push_back("system menu's save row");
  return offered;
}

// The ways back to the title the player is offered now: the window's file menu as it shows its
// items when opened, and the system menu's row.
inline std::vector<std::string> TitleReturnsOffered() {
  std::vector<std::string> offered;
  const HMENU file = MainMenu != nullptr ? GetSubMenu(MainMenu, kFileMenu) : nullptr;
  if (file != nullptr) {
    SetMenuStates(file);
    if ((GetMenuState(file, kFileReturnToTitle, MF_BYPOSITION) & MF_GRAYED) == 0)
      offered.push_back("file menu's return to the title");
  }
  if (TheEngineSwitches[kTitleAllowed] != 0) offered.push_back("system menu's return row");
  return offered;
}

}  // namespace display_test
