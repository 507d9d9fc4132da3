// Choices, links, branches and switches (Part 5.102). Interim: the selection's state changes
// without sprites, sounds or the recorded answers.
#include "scenario/links.h"

#include "scenario/engine_switches.h"
#include "scenario/scenario_state.h"
#include "script/script_vars.h"

void TrackLinkHover(POINT) {}

void SelectLink(int32_t index) {
  EngineSwitches& s = TheEngineSwitches;
  if (index < 0 && s.linkCancellable != 0) {
    s.hoveredLink = -1;
    s.linkWait = 0;
    s.linkCancellable = 0;
    SetScriptVar("Code", index);
    return;
  }
  if (index >= 0 && static_cast<size_t>(index) < s.links.size())
    SetScriptVar("Code", s.links[static_cast<size_t>(index)].code);
  s.links.clear();
  --TheScenarioState.pendingWaits;
  s.linkWait = 0;
  s.linkCancellable = 0;
  s.hoveredLink = -1;
}

void MoveToNearestLink(uint32_t) {}
