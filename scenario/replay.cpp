// Save points and replay (Part 5.104): the reset of the replay record.
#include "scenario/replay.h"

#include "scenario/replay_state.h"

void ResetReplayState() { TheReplayState = ReplayState{}; }
