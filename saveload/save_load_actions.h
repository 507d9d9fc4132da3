// Every interactive save and load: the confirmation box, the "system" script's voice hooks, the
// menu sounds, the failure box and the success notice around the save files' own operations, and
// the main window's slot commands that reach them.
#pragma once

#include <cstdint>
#include <functional>

// 0 done, -1 the player answered no, any other value the save or load's own error.
using SAVELOAD_RESULT = int32_t;
using saveload_result_callback = std::function<void(SAVELOAD_RESULT result)>;

// Saves the current game into the slot (command 0: the slot's own save command). With ask >= 0 an
// ordinary slot that holds a save is overwritten only after a yes; ask < 0 never asks. notice >= 0
// shows the success notice. The boxes opened here are closable as given. on_result (may be empty)
// hears the outcome once, possibly after this returns, when a box was opened.
void SaveAndNotify(int32_t slot, int32_t command, bool closable, int32_t ask, int32_t notice,
                   saveload_result_callback on_result);

// Loads the slot (command 0: the slot's own load command); with takeover from the earlier game's
// save folder. With ask >= 0 an ordinary slot asks first (automatic slots never do); notice > 0
// shows the success notice.
void LoadAndNotify(int32_t slot, int32_t command, bool closable, int32_t ask, int32_t notice,
                   saveload_result_callback on_result, bool takeover);

// A save command id (40400 + slot) saves, a load command id (40200 + slot) loads, with boxes that
// cannot be closed and no callback; any other id plays "se003". True when the id was a load.
bool do_slot_command(int32_t command, int32_t ask, int32_t notice);
