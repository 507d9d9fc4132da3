// Message window (Part 5.122). Interim: no window sprite, no buttons, no cursor; the mode switches
// and the skip test follow the Part.
#include "scenario/message_window.h"

#include <algorithm>

#include "media/input/command_bindings.h"
#include "media/input/input.h"
#include "platform/dinput/dik_codes.h"
#include "scenario/backlog.h"
#include "scenario/engine_switches.h"
#include "scenario/message_window_state.h"
#include "scenario/older_windows.h"
#include "scenario/read_page_records.h"
#include "scenario/scenario_input.h"
#include "shell/core/settings.h"

bool LayoutMessageWindow() { return false; }

void RefreshButtons() {}

void UpdateButtonInput(POINT, double, bool&, bool) {}

void UpdateWindowAutoHide(POINT, double) {}

bool MovePointerOffButtons(POINT, bool) { return false; }

void ToggleSkipMode() {
  MessageWindowState& w = TheMessageWindow;
  const bool mayToggle =
      (Settings.MsgSkipUnseen != 0 || !ReadPageState.pageIsNew) && OlderWindowsAllClosed();
  w.skipLatched = mayToggle ? !w.skipLatched : false;
  w.autoMode = false;
  w.skipActive = w.skipLatched && !IsInputLocked() && TheEngineSwitches[kSkipForbidden] == 0;
  RefreshButtons();
  if (w.autoMode || w.skipActive)
    BeginModeIndicator();
  else
    EndModeIndicator();
}

void ToggleAutoMode() {
  MessageWindowState& w = TheMessageWindow;
  w.autoMode = OlderWindowsAllClosed() ? !w.autoMode : false;
  w.skipLatched = false;
  if (w.autoMode && IsBacklogOpen()) CloseBacklog();
  RefreshButtons();
  if (w.autoMode || w.skipActive)
    BeginModeIndicator();
  else
    EndModeIndicator();
}

bool IsSkipHeld() {
  if (!IsMainWindowActive()) return false;
  if (IsInputLocked() || TheEngineSwitches[kSkipForbidden] != 0) return false;
  if (TheMessageWindow.skipLatched) return true;
  const DIApplication* input = TheDIApplication;
  if (input == nullptr) return false;
  if ((input->keys[DIK_LCONTROL] & 0x80) != 0 || (input->keys[DIK_RCONTROL] & 0x80) != 0)
    return true;
  // The keys and pad buttons bound to command 6 (skip).
  const auto found = orvane::input::command_bindings.find(6);
  if (found == orvane::input::command_bindings.end()) return false;
  for (const int32_t key : found->second.codes[orvane::input::device_keyboard])
    if (key >= 0 && key < 256 && input->KeyPressed(static_cast<uint32_t>(key))) return true;
  for (const int32_t button : found->second.codes[orvane::input::device_pad])
    if (button >= 0 && button < 128 && (input->padState.rgbButtons[button] & 0x80) != 0)
      return true;
  return false;
}

void CreateClickWaitCursor() { TheMessageWindow.clickWaitFlags |= kClickWaitSpriteValid; }

void DestroyClickWaitCursor() {
  TheMessageWindow.clickWaitSprite = nullptr;
  TheMessageWindow.clickWaitFlags = 0;
}

void ShowClickWaitCursor(bool shown) {
  if (shown)
    TheMessageWindow.clickWaitFlags |= kClickWaitShown;
  else
    TheMessageWindow.clickWaitFlags &= ~kClickWaitShown;
}

void UpdateClickWaitCursor() {}

void BeginModeIndicator() {}

void EndModeIndicator() {}

int32_t ButtonAlpha(double v) {
  return std::clamp(static_cast<int32_t>(TheMessageWindow.buttonShowRatio * v * 255.0), 0, 255);
}

void EnsureWindowBackgroundPlane() {}

D3DPlane* WindowBackgroundPlane() { return nullptr; }

void DrawWindowSprites() {}
