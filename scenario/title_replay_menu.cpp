// The replay menu window and the calls into the replay and viewer scripts.
#include "scenario/title_replay_menu.h"

#include <algorithm>

#include "core/canvas.h"
#include "core/path_table.h"
#include "menu2/ui_frame_images.h"
#include "menu2/ui_window.h"
#include "menu2/ui_window_list.h"
#include "scenario/scenario_input.h"
#include "scenario/scenario_process.h"
#include "scenario/title_data.h"
#include "scenario/title_menu.h"
#include "script/lua_scripter.h"
#include "script/script_stack.h"
#include "script/script_vars.h"

// Lets the player choose among a gallery entry's alternatives and turns the choice into a script
// call. OpenReplayMenu records the entry and either stores choice 0 at once or shows a window,
// whose handler stores the picked row in `chosen`. RunReplayChoice takes that choice later, hands
// it on in "Result" and calls "title" at "_mecall". CallMeScript looks its alternative up in the
// entry recorded in `replayEntry`, so that entry has to survive the closing of the menu.
// CallVisual takes its entry as an argument and uses none of this state.
ReplayMenuState TheReplayMenu;

namespace {

constexpr const char* kViewerScript = "title_cg";
constexpr const char* kViewerLabel = "normal";

void CloseTitleBalloon() {
  if (TheTitleMenu != nullptr) TheTitleMenu->balloon.reset();
}

// Guards each use of `names[entry]`; -1, the start value of `replayEntry`, is refused here.
bool IsEntry(int32_t entry) {
  return entry >= 0 && static_cast<size_t>(entry) < TheTitleData.names.size();
}

int32_t ReplayMenuHandler(UiWindow* window, int32_t message, intptr_t parameter, void*) {
  ReplayMenuState& m = TheReplayMenu;
  switch (message) {
    case kUiMessageDecide: {
      if (parameter < 0 || static_cast<size_t>(parameter) >= window->items.size()) return 0;
      if ((window->items[static_cast<size_t>(parameter)]->flags & kUiItemDisabled) != 0) {
        PlayScenarioSe("se003");
        return 1;
      }
      // This clears m.window and deletes the window, so nothing below reads `window`; the choice
      // comes from the message parameter.
      CloseReplayMenu();
      m.chosen = static_cast<int32_t>(parameter);
      PlayScenarioSe("se001");
      return 1;
    }
    case kUiMessageCancel:
      CloseReplayMenu();
      PlayScenarioSe("se002");
      if (TheTitleMenu != nullptr) TheTitleMenu->rightHeld = true;
      return 1;
    case kUiMessageDestroyed:
      // The pointer is cleared only while it still names this window, so a late message from an
      // old menu cannot forget a newer one.
      if (m.window == window) m.window = nullptr;
      return 0;
    default: return 0;
  }
}

// `count` must not exceed kReplayEntryCount, because it indexes both `texts` and the colours; the
// caller clamps it.
void ShowReplayWindow(int32_t count, uint8_t unlocked,
                      const std::array<const char*, kReplayEntryCount>& texts) {
  ReplayMenuState& m = TheReplayMenu;
  CloseReplayMenu();
  m.entryCount = count;
  const auto lineHeight = static_cast<int32_t>(UiScale * 1.2);
  m.window = UiWindow_Create(kUiCentred, kUiCentred, lineHeight, ReplayMenuHandler, nullptr, 0);
  if (m.window == nullptr) return;
  if (const char* frame = BuildPath(PathKey::kBitmap, "frame.png"))
    UiWindow_SetFrameImages(m.window, frame);
  m.window->fontDescription = UiFontTemplate(UiScale);
  for (int32_t k = 0; k < count; ++k) {
    // Bit k unlocks row k: with `unlocked` 5 (binary 101), rows 0 and 2 can be picked and row 1 is
    // greyed.
    const bool available = (unlocked >> k & 1) != 0;
    m.colours[k] = available ? kReplayAvailableColour : kReplayLockedColour;
    UiItem row;
    row.text = texts[k] != nullptr ? texts[k] : "";
    row.color = m.colours[k];
    row.flags = available ? 0 : kUiItemDisabled;
    row.userValue = k;
    UiWindow_AddItem(row, m.window);
  }
  UiWindow_Layout(m.window);
  UiWindow_SetFocus(m.window);
}

}  // namespace

// Empty pieces are kept so that positions stay equal to row numbers: "a++b" gives "a", "" and "b".
// Only an empty name gives an empty list.
std::vector<std::string> SplitAlternatives(const std::string& name) {
  std::vector<std::string> parts;
  if (name.empty()) return parts;
  size_t start = 0;
  for (size_t plus; (plus = name.find('+', start)) != std::string::npos; start = plus + 1)
    parts.push_back(name.substr(start, plus - start));
  parts.push_back(name.substr(start));
  return parts;
}

void OpenReplayMenu(int32_t entry, const std::array<const char*, kReplayEntryCount>& texts) {
  ReplayMenuState& m = TheReplayMenu;
  // Stored before the check, so an entry out of range also replaces the previous one and
  // CallMeScript then returns false.
  m.replayEntry = entry;
  if (!IsEntry(entry)) return;
  const auto count = static_cast<int32_t>(SplitAlternatives(TheTitleData.names[entry]).size());
  // An empty name counts 0 and a name without "+" counts 1; neither needs a window, and
  // RunReplayChoice picks up row 0.
  if (count < 2) {
    m.chosen = 0;
    return;
  }
  CloseTitleBalloon();
  // An entry without stored flags gets 0, which greys all its rows.
  const uint8_t flags =
      static_cast<size_t>(entry) < TheTitleData.flags.size() ? TheTitleData.flags[entry] : 0;
  ShowReplayWindow(std::min(count, kReplayEntryCount), flags, texts);
}

bool CallMeScript(int32_t alternative, const char* label) {
  const int32_t entry = TheReplayMenu.replayEntry;
  if (!IsEntry(entry) || alternative < 0) return false;
  const std::vector<std::string> parts = SplitAlternatives(TheTitleData.names[entry]);
  if (static_cast<size_t>(alternative) >= parts.size()) return false;
  CloseTitleBalloon();
  return CallScript(parts[alternative].c_str(), label);
}

bool CallVisual(int32_t entry) {
  if (!IsEntry(entry) || ScriptManager() == nullptr) return false;
  CloseTitleBalloon();
  const std::string viewer = ScriptPathOf(kViewerScript);
  // The fallback label is required even when the entry has a label of its own.
  if (!ExistScriptLabel(viewer.c_str(), kViewerLabel)) return false;
  const std::vector<std::string> parts = SplitAlternatives(TheTitleData.names[entry]);
  const bool ownLabel = !parts.empty() && ExistScriptLabel(viewer.c_str(), parts[0].c_str());
  return CallScript(kViewerScript, ownLabel ? parts[0].c_str() : kViewerLabel);
}

bool RunReplayChoice() {
  ReplayMenuState& m = TheReplayMenu;
  if (m.chosen < 0) return false;
  SetScriptVar("Result", m.chosen);
  // Reset before the script call, so one pick cannot be run twice.
  m.chosen = -1;
  CloseTitleBalloon();
  CloseReplayMenu();
  CallScript("title", "_mecall");
  return true;
}

void CloseReplayMenu() {
  ReplayMenuState& m = TheReplayMenu;
  UiWindow* window = m.window;
  // Forgotten before the deletion, so the handler's destroyed message finds nothing left to clear.
  m.window = nullptr;
  if (window != nullptr && UiWindow_IsAlive(window)) UiWindow_Delete(window);
}

bool IsReplayMenuOpen() {
  const ReplayMenuState& m = TheReplayMenu;
  return m.window != nullptr && UiWindow_IsAlive(m.window);
}

void ResetReplayMenu() {
  CloseReplayMenu();
  // The window has to be closed first, since this assignment overwrites the only pointer to it
  // kept here.
  TheReplayMenu = ReplayMenuState{};
}
