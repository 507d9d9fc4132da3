// Skip and auto modes: the two switches, and whether the reader is skipping in this frame.
#include "core/settings.h"
#include "media/input/command_bindings.h"
#include "media/input/input.h"
#include "platform/dinput/dik_codes.h"
#include "scenario/backlog.h"
#include "scenario/engine_switches.h"
#include "scenario/message_window.h"
#include "scenario/message_window_state.h"
#include "scenario/older_windows.h"
#include "scenario/read_page_records.h"
#include "scenario/scenario_input.h"

namespace {

void ShowModeIndicator() {
  const MessageWindowState& w = TheMessageWindow;
  RefreshButtons();
  if (w.autoMode || w.skipActive)
    BeginModeIndicator();
  else
    EndModeIndicator();
}

}  // namespace

// A toggle that is refused, on a new page with unseen skipping off or while an older window is
// open, switches skip off instead of leaving it as it was. Auto mode ends in either case.
void ToggleSkipMode() {
  MessageWindowState& w = TheMessageWindow;
  const bool mayToggle =
      (Settings.MsgSkipUnseen != 0 || !ReadPageState.pageIsNew) && OlderWindowsAllClosed();
  w.skipLatched = mayToggle ? !w.skipLatched : false;
  w.autoMode = false;
  // An input lock or the forbidding switch holds back only the active flag; the latch stays on.
  w.skipActive = w.skipLatched && !IsInputLocked() && TheEngineSwitches[kSkipForbidden] == 0;
  ShowModeIndicator();
}

void ToggleAutoMode() {
  MessageWindowState& w = TheMessageWindow;
  w.autoMode = OlderWindowsAllClosed() ? !w.autoMode : false;
  w.skipLatched = false;
  // The backlog closes only when auto mode comes on, not when it goes off.
  if (w.autoMode && IsBacklogOpen()) CloseBacklog();
  ShowModeIndicator();
}

// The window and lock tests come first, so even a latched skip pauses while the window is
// inactive. The latch is tested before the input device and works without one.
bool IsSkipHeld() {
  if (!IsMainWindowActive()) return false;
  if (IsInputLocked() || TheEngineSwitches[kSkipForbidden] != 0) return false;
  if (TheMessageWindow.skipLatched) return true;
  const DIApplication* input = TheDIApplication;
  if (input == nullptr) return false;
  // The high bit of a DirectInput state byte means the key is down.
  if ((input->keys[DIK_LCONTROL] & 0x80) != 0 || (input->keys[DIK_RCONTROL] & 0x80) != 0)
    return true;
  // The keys and pad buttons bound to command 6 (skip).
  const auto found = orvane::input::command_bindings.find(6);
  if (found == orvane::input::command_bindings.end()) return false;
  // Codes outside the 256 keys or 128 pad buttons are passed over, which keeps the array reads in
  // bounds.
  for (const int32_t key : found->second.codes[orvane::input::device_keyboard])
    if (key >= 0 && key < 256 && input->KeyPressed(static_cast<uint32_t>(key))) return true;
  for (const int32_t button : found->second.codes[orvane::input::device_pad])
    if (button >= 0 && button < 128 && (input->padState.rgbButtons[button] & 0x80) != 0)
      return true;
  return false;
}
