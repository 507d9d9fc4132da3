// Writing the current save data into a slot: the overwrite question, the replay record of the
// pages and answers since the save point, thumbnails, the global save file and the slot table.
#pragma once

#include <cstdint>

#include "saveload/save_image.h"

// The current save data as a save made now writes it: the replay record of the pages and answers
// since the save point, and in the player's own hall the hall, the player and the variables taken
// again.
SaveData& CaptureSaveNow();

// 0 written, 2 not written (or no save point captured yet), 4 the command names no slot, 5 an
// existing ordinary slot not to be overwritten. Boxes only with interactive; force skips the
// question.
int32_t SaveGameData(int32_t saveCommand, bool interactive, bool force);
