// Save and load commands a script gives: posted to the main window, whose command handling saves
// or loads the slot, or a slot loaded by the scenario process outside the script.
#pragma once

#include <cstdint>

// The WM_COMMAND word of a slot command: the command id (first id + slot for slots 0 to 109, else
// 0) in the low word; the high word 0x7F01 when ask < 0, 0 when ask is 0, 0x7F00 when ask > 0.
uint32_t SlotCommandWord(int32_t firstCommand, int32_t slot, int32_t ask);
// `_SaveGameFile` and `_LoadGameFile`: post that word to the main window; nothing (logged) while a
// loaded save is being replayed.
void PostSaveCommand(int32_t slot, int32_t ask);
void PostLoadCommand(int32_t slot, int32_t ask);
// `_LoadGameData`: asks for the slot's load at the end of the scenario process's next update; a
// negative slot means the newest save, taken now. Nothing (logged) during a replay.
void LoadSlotNow(int32_t slot, bool flag);
// Runs the load asked for, if any; a load that fails is logged and leaves the game as it was.
void RunPendingLoad();
