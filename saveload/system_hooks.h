// The system script hooks: labels of the script "system" that the confirmations run before a
// question and after its answer (above all to play a character's voice), each in a script context
// of its own, apart from the scenario's script stack.
#pragma once

#include <memory>

#include "script/lua_scripter.h"

// A script manager of its own with no owner callback, so that its frames never make a scenario
// process; released with its Lua state when the last holder lets it go.
using system_hook_runner_t = std::shared_ptr<CLuaScripter>;

// A fresh runner with "_cmdlist", "_variable" and "_macro" loaded, in that order.
system_hook_runner_t make_system_hook_runner();

// Pushes "system" at the label on the runner and runs it once; true when both succeeded. Otherwise
// the fallback sound effect (when given) is played once and false returned.
bool run_system_hook(const char* label, const system_hook_runner_t& runner,
                     const char* fallback_se);
