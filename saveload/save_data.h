// The current save data: what the last save point (or the last load) captured, which every later
// save writes.
#pragma once

#include "saveload/save_image.h"
#include "services/save_menus.h"

// Starts zeroed (no save point yet: header size 0).
SaveData& CurrentSaveData();

// The save becomes the current save data: header, body, section list and replay record.
void AdoptSaveData(SaveData save);

// The current header as the scenario reads it.
const SavePointHeader& CurrentSavePoint();
