// The message window's and the title data's entries of the scenario's service table: the main
// window menu's auto, skip and backlog items, the click-wait cursor options, the effect skip, the
// start-up and end of the title data, the unlock flags and the gallery pages.
#include "core/settings.h"
#include "scenario/message_window.h"
#include "scenario/message_window_state.h"
#include "scenario/title_data.h"
#include "scenario/title_flags.h"
#include "services/scenario.h"

void InstallMessageWindowServices(scenario_services& t) {
  t.CanToggleAuto = CanAutoCommand;
  t.CanToggleSkip = CanSkipCommand;
  t.CanOpenBacklog = CanBacklogCommand;
  t.OpenBacklog = OpenBacklogCommand;
  t.ToggleSkip = ToggleSkipMode;
  t.ToggleAuto = ToggleAutoMode;
  t.SetEnterCursor = [](bool enabled, bool followText, bool builtInMark) {
    MessageWindowState& w = TheMessageWindow;
    w.cursorEnabled = enabled;
    w.cursorFollowsText = followText;
    w.cursorBuiltInMark = builtInMark;
  };
  t.IsEffectSkip = [] { return TheMessageWindow.skipActive || Settings.AdvEffectEnable == 0; };
}

void InstallTitleServices(scenario_services& t) {
  t.LoadTitleData = [] { LoadTitleData(); };
  t.ClearTitleData = ClearTitleData;
  t.FindFlag = FindFlag;
  t.GetUnlockFlags = [](int32_t index) -> int32_t { return GetUnlockFlags(index); };
  t.StoreUnlockFlags = StoreUnlockFlags;
  t.SetTitleMode = SetTitleMode;
  t.GetTitleMode = GetTitleMode;
  t.SetCurrentItemPageMax = SetCurrentItemPageMax;
  t.SetCurrentItemPage = SetCurrentItemPage;
  t.StepTitlePage = StepTitlePage;
  t.GetTitlePage = GetTitlePage;
}
