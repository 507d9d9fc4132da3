// Save points: where a later save takes the reader back to. The game data are captured here, and
// from here on only the pages shown and the answers given are counted for the replay.
#pragma once

#include <string>

// Labels are kept in at most this many bytes (64 with a terminator).
inline constexpr size_t kSaveLabelLimit = 63;

// `_save`: nothing during a replay; refused with a warning inside a called script. Otherwise the
// recorded answers and the page count start anew, a non-empty title makes later saves replay no
// pages, and while saving is allowed the game data are captured with the label (a leading "*"
// dropped, cut to the limit) and the flag.
void MarkSavePoint(const char* label, const char* title, bool flag);

// The label as a save point keeps it: without a leading "*", cut to the limit on a character
// boundary so that no double-byte character is split.
std::string SaveLabelOf(const char* label);
