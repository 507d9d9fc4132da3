// Whether the script manager's Lua state is inside a call now: a script function's body runs
// within the script that called it, which must not be torn down under it.
#pragma once

// True while a Lua function of the manager's state runs (a script function's body among them).
bool IsInsideScriptCall();
