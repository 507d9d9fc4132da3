// `ScenarioState`: the scenario-level record that the scenario process, the commands
// and the windows of the scenario read and write. One module-level record, made with the defaults
// below at program start; `ResetScenario` sets the fields its steps name.
#pragma once

#include <cstdint>

struct ScenarioState {
  // The wait countdown of `_curtain`; the script does not run while it is not 0.
  double waitSeconds = 0.0;
  // The curtain direction of `_curtain`, drawn with the pictures.
  int32_t curtainMode = 0;
  // Things the script waits for: open dialogs of the game-mode framework, a waiting link click,
  // each link sprite's click animation.
  int32_t pendingWaits = 0;
  // Set by `_FromStartScript`; consumed at the end of the next update.
  uint8_t restartRequested = 0;
  // The slot `_LoadGameData` asked for, loaded at the end of the next update (a load replaces the
  // script state, so it never runs inside the script that asked); -1 none.
  int32_t pendingLoadSlot = -1;
  uint8_t pendingLoadInteractive = 0;
  // Wheel travel since the last page action, in the wheel's own units; reset to the device's
  // half-notch value minus one (not below 0; 0 before input exists).
  int32_t wheelAccumulator = 0;
  // Seconds during which page input counts as already used (set by the backlog and the notice
  // window when they close).
  double inputBlockSeconds = 0.0;
  // Seconds during which the wheel does not advance the page (the backlog, the page layout).
  double wheelBlockSeconds = 0.0;
  // The repeat of pad input turned into key messages while links wait.
  uint16_t padRepeatKey = 0;  // a virtual key; 0 none
  double padRepeatSeconds = 0.0;
  uint8_t padRepeatFirst = 0;
  // Set when the process finds at the end of its update that it is not on top; holds the page
  // input back until every listed key, button and stick direction is released.
  uint8_t inputLatch = 0;
  // The stick's vertical axis was last seen below the threshold.
  uint8_t stickReleased = 0;
  // A wheel advance given while text was still being revealed; the next frame advances again.
  uint8_t advanceQueued = 0;
};

extern ScenarioState TheScenarioState;

// The value `wheelAccumulator` is reset to: the input object's wheel reset value (half a notch
// minus one, not below 0), 0 without input.
int32_t WheelResetValue();
