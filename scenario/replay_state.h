// The replay record of save points: module-level, zero at program start except
// `replayPages`; `ResetReplayState` puts it back.
#pragma once

#include <cstdint>
#include <vector>

// An answer the reader gave to a choice or a link since the save point.
struct RecordedAnswer {
  int32_t index = 0;
  int32_t code = 0;
};

struct ReplayState {
  uint8_t replayActive = 0;     // a loaded save is being replayed
  uint32_t answerPosition = 0;  // the next recorded answer to hand out
  double replaySeconds = 0.0;   // the scenario time the script step would have taken
  // Music remembered by `_playmusic` and `_stopmusic` during a replay; number 0 means stopped.
  int32_t musicNumber = 0;
  int32_t musicMode = 0;
  int32_t musicVolume = 0;
  std::vector<RecordedAnswer> recordedAnswers;
  uint8_t replayPages = 1;  // the pages since the save point are worth replaying
};

extern ReplayState TheReplayState;
