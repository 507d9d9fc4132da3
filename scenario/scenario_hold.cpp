// The dialogs' hold on the scenario, counted in its pending waits.
#include "scenario/scenario_hold.h"

#include "scenario/scenario_state.h"

void TakeScenarioHold(ScenarioHold& hold) {
  if (hold.held) return;
  ++TheScenarioState.pendingWaits;
  hold.held = true;
}

void ReleaseScenarioHold(ScenarioHold& hold) {
  if (!hold.held) return;
  --TheScenarioState.pendingWaits;
  hold.held = false;
}
