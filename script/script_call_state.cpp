// The call state of the manager's Lua state, from its call stack.
#include "script/script_call_state.h"

#include <lua.hpp>

#include "script/lua_scripter.h"

bool IsInsideScriptCall() {
  const CLuaScripter* manager = ScriptManager();
  if (manager == nullptr || manager->lua.state == nullptr) return false;
  lua_Debug level{};
  return lua_getstack(manager->lua.state, 0, &level) != 0;
}
