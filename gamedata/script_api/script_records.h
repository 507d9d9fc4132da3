// The script records ITEMCOUNT, MENUSTATE and ITEMSTOCK as classes of the script API, and the
// records the game functions hand to scripts.
#pragma once

#include "gamedata/record_layout.h"
#include "services/game_database.h"

struct lua_State;

namespace orvane {

// Registers the three classes into the current module: their constructors ("new", "new_local" and
// the call form), fields, arrays, methods and text forms.
void register_script_records(lua_State* L);

// A copy of the record as a new script value of its class, deleted when the script value is
// collected; one result.
int PushScriptResult(lua_State* L, const item_count_t& count);

namespace usual {
struct dialog_state_t;
// A copy of the screen state as a new MENUSTATE; one result.
int PushScriptResult(lua_State* L, const dialog_state_t& state);
}  // namespace usual

}  // namespace orvane

int PushScriptResult(lua_State* L, const ITEMSTOCK& stock);
