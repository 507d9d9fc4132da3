// Capturing the game at save points into the current save data, and the automatic saves that
// follow a save point.
#pragma once

#include <cstdint>

// With a label: a new save point (header, script variables, guild and player sections). With a
// null label: the guild and player sections captured again beside the save point's variables (a
// loaded save's too); before any save point the variables are taken now. With auto set, the next automatic slot is then written. 0, 3 when the
// capture failed (the current save data unchanged), else the automatic save's result.
int32_t PushGameData(const char* label, const char* title, bool autoSave);
