// Capturing the game at save points into the current save data, and the automatic saves that
// follow a save point.
#pragma once

#include <cstdint>

// With a label: a new save point (header, script variables, guild and player sections). With a
// null label: the guild and player sections captured again (the variables too before any save
// point and after a load). With auto set, the next automatic slot is then written. 0, 3 when the
// capture failed (the current save data unchanged), else the automatic save's result.
int32_t PushGameData(const char* label, const char* title, bool autoSave);
