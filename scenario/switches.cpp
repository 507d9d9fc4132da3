// Branches, engine switches and the curtain.
#include "scenario/switches.h"

#include "core/canvas.h"
#include "core/log.h"
#include "core/settings.h"
#include "core/shell_state.h"
#include "scenario/backlog.h"
#include "scenario/choice_window.h"
#include "scenario/engine_switches.h"
#include "scenario/links.h"
#include "scenario/message_window.h"
#include "scenario/message_window_state.h"
#include "scenario/scenario_state.h"
#include "scenario/variable_viewer.h"
#include "script/lua_scripter.h"
#include "script/script_stack.h"
#include "services/scenario.h"

namespace {

// Must equal the size of the label array that Branch takes, since it is the bound checked before
// indexing.
constexpr int32_t kBranchCount = 16;

}  // namespace

void Branch(int32_t index, const std::array<const char*, 16>& labels) {
  if (index < 0 || index >= kBranchCount) {
    LogPrintf("Branch(%d): error no. (%d)", kBranchCount, index);
    return;
  }
  const char* label = labels[static_cast<size_t>(index)];
  // An unused branch is no error: the script simply goes on after the command.
  if (label == nullptr || *label == '\0') return;
  if (CLuaScripter* manager = ScriptManager()) JumpScript(label, *manager);
}

// Some switches live outside the table, in the message window or the settings; those are written
// by the first switch and return there. The rest are stored as 0 or 1 in the table, and the second
// switch then applies their side effects. The quitting switch can be read but not set.
void SetSystemFlag(int32_t index, bool value) {
  EngineSwitches& s = TheEngineSwitches;
  MessageWindowState& w = TheMessageWindow;
  if (index < 0 || index > kSkipSwitch || index == kQuittingSwitch) return;
  const int32_t word = value ? 1 : 0;
  switch (index) {
    case kAutoModeSwitch: w.autoMode = value; return;
    case kAdvEffectSwitch: Settings.AdvEffectEnable = word; return;
    case kMovieSkipSwitch: Settings.MovieSkip = word; return;
    case kSkipSwitch:
      // Skip mode can only be toggled here, so a request for the state it already has must do
      // nothing; otherwise it would be inverted.
      if (value != w.skipActive) ToggleSkipMode();
      return;
    default: break;
  }
  s[index] = word;
  switch (index) {
    // The latch is dropped when the switch is turned off as well as on.
    case kSkipForbidden: w.skipLatched = false; break;
    case kBacklogForbidden:
      if (value && IsBacklogOpen()) CloseBacklog();
      break;
    case kInputLocked:
      w.skipLatched = false;
      w.autoMode = false;
      break;
    default: break;
  }
}

// Mirrors the split in SetSystemFlag and must read each switch from the place that one writes.
// Stored words count as on only when exactly 1; an index outside the table reads as off.
bool GetSystemFlag(int32_t index) {
  if (index < 0 || index >= kEngineSwitchCount) return false;
  const MessageWindowState& w = TheMessageWindow;
  switch (index) {
    case kAutoModeSwitch: return w.autoMode;
    case kQuittingSwitch: return QuitFlag == 1;
    case kAdvEffectSwitch: return Settings.AdvEffectEnable == 1;
    case kMovieSkipSwitch: return Settings.MovieSkip == 1;
    case kSkipSwitch: return w.skipActive;
    case kSkipLowCancelSwitch: return Settings.MsgSkipLowCancel == 1;
    default: return TheEngineSwitches[index] == 1;
  }
}

void SetCurtain(int32_t mode, double seconds) {
  // Only negative durations get the default; 0 is kept.
  if (seconds < 0) seconds = 0.5;
  // A bar at the left or top is enough. With the letterbox at (0, 0) the previous mode and wait
  // stay as they are, yet the cursor and skip handling below still runs.
  if (LetterboxRect.left > 0 || LetterboxRect.top > 0) {
    TheScenarioState.curtainMode = mode;
    TheScenarioState.waitSeconds = seconds;
  }
  ShowClickWaitCursor(false);
  if (Settings.MsgSkipLowCancel == 0) {
    TheMessageWindow.skipLatched = false;
    TheMessageWindow.skipActive = false;
  }
}

// Assigns only these entries and leaves the rest of the table as it was.
void InstallChoiceServices(scenario_services& t) {
  t.OpenChoiceWindow = ShowChoices;
  t.AddSelectItem = AddSelectItem;
  t.BranchToLabel = Branch;
  t.StartLink = StartLink;
  t.SetSystemFlag = SetSystemFlag;
  t.GetSystemFlag = GetSystemFlag;
  t.SetCurtain = SetCurtain;
  t.SetMenuPos = SetMenuPosition;
  t.SetMenuColor = SetMenuColor;
  t.InitVariables = [](int32_t all) { InitVariables(all != 0); };
}
