// The hold a dialog of the game modes places on the scenario: while it is held the scenario counts
// one more pending wait, so the script waits for the dialog.
#pragma once

struct ScenarioHold {
  bool held = false;
};

// Each counts once: taking a held hold or releasing a released one changes nothing.
void TakeScenarioHold(ScenarioHold& hold);
void ReleaseScenarioHold(ScenarioHold& hold);
