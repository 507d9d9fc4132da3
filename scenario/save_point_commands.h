// Save and load commands a script gives: posted to the main window, whose command handling saves
// or loads the slot, or a slot loaded at once.
#pragma once

#include <cstdint>

// The WM_COMMAND word of a slot command: the command id (first id + slot for slots 0 to 109, else
// 0) in the low word; the high word 0x7F01 when ask < 0, 0 when ask is 0, 0x7F00 when ask > 0.
uint32_t SlotCommandWord(int32_t firstCommand, int32_t slot, int32_t ask);
// `_SaveGameFile` and `_LoadGameFile`: post that word to the main window.
void PostSaveCommand(int32_t slot, int32_t ask);
void PostLoadCommand(int32_t slot, int32_t ask);
// `_LoadGameData`: loads a slot at once; a negative slot means the newest save.
void LoadSlotNow(int32_t slot, bool flag);
