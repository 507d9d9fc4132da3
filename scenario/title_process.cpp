// The title process: its update (motions, effects, the typed word, picks and replays, handing its
// picture on), its draw and its window-message hook.
#include "scenario/title_process.h"

#include <algorithm>

#include "core/shell_state.h"
#include "media/input/command_bindings.h"
#include "media/input/input.h"
#include "menu2/ui_window.h"
#include "menu2/ui_window_list.h"
#include "platform/dinput/dik_codes.h"
#include "platform/win32/virtual_keys.h"
#include "scenario/pictures.h"
#include "scenario/scenario_input.h"
#include "scenario/scenario_process.h"
#include "scenario/title_data.h"
#include "scenario/title_menu.h"
#include "scenario/title_popup_menu.h"
#include "scenario/title_replay_menu.h"
#include "services/scene_renderer.h"
#include "services/shell.h"
#include "services/skill_effects.h"

// Runs the title screen as a process: window messages note the pointer's doings in TheTitleMenu,
// and a later update acts on them. WndProc changes the hover, pressed and run indexes; Update
// moves the clocks, then ServePicks calls the script of the run index and serves a replay choice.
// A script can replace both the menu and this process, so the globals are compared again after it.
// When another process is on top, the screen is drawn, captured as "BG" and the title goes
// inactive.
CTitleProcess* TheTitleProcess = nullptr;

namespace {

constexpr double kFastForward = 10.0;
constexpr int kFastForwardCommand = 6;
constexpr uint32_t kEveryEffect = 0xFFFFFFFFu;

// Ctrl, or the key or pad button the player bound to fast forward.
bool IsFastForwardHeld() {
  if (ScenarioKeyHeld(DIK_LCONTROL) || ScenarioKeyHeld(DIK_RCONTROL)) return true;
  // A key counts as bound only above 0, while pad button 0 is a real button; the bound of 128
  // keeps the index inside the pad state's button array, where the high bit means held.
  const int32_t key = GetKeyMapping(kFastForwardCommand);
  if (key > 0 && ScenarioKeyHeld(static_cast<uint32_t>(key))) return true;
  const int32_t button = GetPadMapping(kFastForwardCommand);
  const DIApplication* input = TheDIApplication;
  return input != nullptr && button >= 0 && button < 128 &&
         (input->padState.rgbButtons[button] & 0x80) != 0;
}

// "wideview" typed at the title unlocks every entry for this run; nothing is written.
void UnlockAllWhenTyped() {
  // GalleryState takes any nonzero flag as unlocked, but it is asked only while items are being
  // made, so items already in the menu do not change.
  if (ShellServices().MatchTypedWord("wideview"))
    std::fill(TheTitleData.flags.begin(), TheTitleData.flags.end(), uint8_t{0xFF});
}

void AdvanceEffects(double step) {
  SceneRendererServices().CaptureEffectView();
  SkillEffectsServices().ApplyEffectLights();
  SceneRendererServices().UpdateEffects(step, kEveryEffect);
  SceneRendererServices().ClearEffectViewCapture();
}

void DrawScreenAndCapture(TitleMenu& menu, bool capture) {
  DrawTitleScreen();
  menu.drawnThisUpdate = true;
  if (capture) CaptureLayer("BG", nullptr, 0, 1.0f);
}

// The chosen item's script, then a chosen replay; the screen is drawn after either.
void ServePicks(TitleMenu& menu) {
  bool itemRan = false;
  if (menu.run >= 0 && static_cast<size_t>(menu.run) < menu.items.size()) {
    const TitleItem& item = *menu.items[static_cast<size_t>(menu.run)];
    if (!item.label.empty()) {
      // Copies, because the script may destroy the menu and with it the item that owns these
      // texts. The run index is cleared before the call so that the same pick is not served twice
      // and an index set during the call survives.
      const std::string script = item.script, label = item.label;
      menu.lastRun = menu.run;
      menu.run = -1;
      CallScript(script.c_str(), label.c_str());
      itemRan = true;
    }
  }
  const bool replayRan = RunReplayChoice();
  // Only the address is compared, as the reference may already be dangling here.
  if (TheTitleMenu.get() != &menu) return;  // the script made a new title menu
  if (itemRan || replayRan) DrawScreenAndCapture(menu, itemRan);
}

POINT TitleProcessPointOf(LPARAM lParam) {
  // The halves are signed: 0x0014FFFB gives x = -5, y = 20, a point left of the client area, which
  // unsigned words would turn into 65531.
  return POINT{static_cast<int16_t>(LOWORD(static_cast<uintptr_t>(lParam))),
               static_cast<int16_t>(LOWORD(static_cast<uintptr_t>(lParam) >> 16))};
}

bool IsSelectable(const TitleMenu& menu, int32_t index) {
  return index >= 0 && static_cast<size_t>(index) < menu.items.size() &&
         menu.items[static_cast<size_t>(index)]->pick != -1;
}

void OnPointerMove(TitleMenu& menu, POINT point) {
  const int32_t before = menu.hover;
  UpdateHover(menu, point);
  const bool selectable = IsSelectable(menu, menu.hover);
  ShellServices().SetCursorShape(selectable ? 2 : 1);
  // UpdateHover overwrites the old index, hence the copy taken before it. Moving within one item
  // stays silent; only entering another selectable item plays the sound.
  if (selectable && menu.hover != before) PlayScenarioSe("se004");
}

bool IsWindowArrow(WPARAM key) {
  return UiWindow_GetFocused() != nullptr && (key == VK_UP || key == VK_DOWN);
}

LRESULT OnKeyDown(TitleMenu& menu, HWND hwnd, WPARAM key, POINT pointer) {
  if (menu.mouseDelay > 0 || IsWindowArrow(key)) return 1;
  menu.cursor.OnKey(hwnd, pointer, TitleCursorKey(key));
  return 1;
}

}  // namespace

CTitleProcess::CTitleProcess() : CProcess("Title") {
  TheTitleProcess = this;
  ResetPadToKeys();
}

CTitleProcess::~CTitleProcess() {
  // A newer title process may already have put itself here, and its pointer must stay.
  if (TheTitleProcess == this) TheTitleProcess = nullptr;
  CloseReplayMenu();
  TheTitleMenu.reset();
}

int32_t CTitleProcess::Update(double step) {
  TitleMenu* menu = TheTitleMenu.get();
  // Counted down before fast forward scales the step, so holding it does not shorten the delay: a
  // step of 0.02 takes off 0.02 here but moves the motions by 0.2.
  if (menu != nullptr) menu->mouseDelay = std::max(menu->mouseDelay - step, 0.0);
  if (IsFastForwardHeld()) step *= kFastForward;
  if (menu != nullptr) menu->drawnThisUpdate = false;
  UnlockAllWhenTyped();
  PadToKeys(step);
  if (menu != nullptr) AdvanceTitleMotions(*menu, step);
  AdvanceEffects(step);
  if (menu == nullptr) return 1;
  if (menu->exitRequest) {
    DrawScreenAndCapture(*menu, true);
    Release();
    return 1;
  }
  if (IsTopProcess("Title")) ServePicks(*menu);
  // A script that entered may have begun a new title, which released this one.
  if (TheTitleProcess != this || TheTitleMenu.get() != menu) return 1;
  // A draw already made by ServePicks in this update puts the handover off to the next one. Under
  // "SystemMenu" the title stays active and shown.
  if (!menu->drawnThisUpdate && !IsTopProcess("Title") && !IsTopProcess("SystemMenu")) {
    DrawScreenAndCapture(*menu, true);
    active = shown = false;
  }
  return 1;
}

int32_t CTitleProcess::Draw() {
  DrawTitleScreen();
  return 1;
}

LRESULT CTitleProcess::WndProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) {
  TitleMenu* menu = TheTitleMenu.get();
  if (menu == nullptr || ShellBlocked() || IsReplayMenuOpen()) return 1;
  // Posted clicks carry no point: buttons act where the pointer is.
  bool inClient = false;
  const POINT point =
      msg == WM_MOUSEMOVE ? TitleProcessPointOf(lParam) : ScenarioPointer(&inClient);
  switch (msg) {
    case WM_KEYDOWN: return OnKeyDown(*menu, hwnd, wParam, point);
    case WM_MOUSEMOVE: OnPointerMove(*menu, point); return 0;
    case WM_LBUTTONDOWN:
      if (menu->mouseDelay > 0) return 1;
      // Any item can be pressed, pickable or not, but PickItem chooses only when the topmost
      // pickable item at release is this same one. A press dropped during the delay therefore
      // leaves nothing for its release to choose.
      menu->pressed = TopItemAt(*menu, point);
      if (menu->pressed >= 0) menu->hover = menu->pressed;
      return 0;
    case WM_LBUTTONUP:
      if (PickItem(*menu, point)) PlayScenarioSe("se001");
      return 0;
    case WM_RBUTTONDOWN:
      if (!menu->rightHeld && RightPickItem(*menu, point)) PlayScenarioSe("se002");
      return 0;
    case WM_RBUTTONUP: menu->rightHeld = false; return 0;
    case kTitlePopupMessage: ShowTitlePopupMenu(hwnd); return 0;
    default: return 1;
  }
}
