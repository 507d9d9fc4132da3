// Save points and replay (Part 5.104), as the scenario reset reaches them. The record is in
// scenario/replay_state.h.
#pragma once

// Every field of the replay record zero, no recorded answers, `replayPages` set.
void ResetReplayState();
