// Save points and the replay of a loaded save: the answers recorded since the save point, the
// replay block a save carries, the script variables it restores, and the silent run that brings
// the scenario back to the saved page. The record is in scenario/replay_state.h.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

#include "scenario/replay_state.h"

// A loaded save is being replayed: commands do not wait, music is only remembered.
inline bool IsReplaying() { return TheReplayState.replayActive != 0; }

// Appends an answer the reader gave to a choice or a link (choices and links call this only
// outside a replay).
void RecordAnswer(int32_t index, int32_t code);
// The next recorded answer for a replayed choice or link, null when none is left; the answer
// position advances either way.
const RecordedAnswer* TakeRecordedAnswer();

// Every field of the replay record zero, no recorded answers, the page count 0, `replayPages` set.
void ResetReplayState();

// Appends the replay block (version 1, the page count, the answers) and returns the bytes added.
// The page count is 0 when the pages are not worth replaying or the position is frozen.
size_t WriteReplayBlock(std::vector<uint8_t>& out);
// Reads a replay block of at most `size` bytes into the page count and the recorded answers and
// returns the byte past it; null (logged, nothing changed) when the block runs past `size`.
const uint8_t* ReadReplayBlock(const uint8_t* block, size_t size);
// Restores the script variables from an "SCR " block of at most `size` bytes and returns the byte
// past it, or null (logged) when the block is refused. On success the decide sound plays, switches
// 0, 1 and 2 go on and 13 off, the music stops and the next `_playmusic` restarts its track.
const uint8_t* LoadScriptData(const uint8_t* block, size_t size);

// Runs the script silently until the saved page count is reached (or the run stalls), then shows
// that page and starts the music the run asked for last. False without a script manager, and when
// the run stalled short of the saved page: the script cannot come back to where the save was made.
bool LoadReplay();
// One fast-forward step: the waiting page ends, the script runs until it yields, and the pictures
// advance by the time the step would have taken.
void RunOneStep();
