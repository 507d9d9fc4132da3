// The module is loaded into a throw-away manager, after "_global" as every manager loads it, and
// asked for the two functions the stack calls to enter and run it.
#include "script/script_entry_check.h"

#include <string>

#include "script/lua_scripter.h"
#include "script/script_stack.h"

namespace {

bool ModuleDefinesEntry(const char* name) {
  CLuaScripter probe;
  ResetScripter(probe);
  if (probe.lua.state == nullptr) return false;
  LoadScript(probe, ScriptPathOf("_global").c_str());
  const std::string path = ScriptPathOf(name);
  if (!LoadScript(probe, path.c_str())) return false;
  const std::string identifier = MakeScriptFrame(path.c_str(), "").identifier;
  for (const char* what : {"jump", "loop"}) {
    const std::string function = "_" + identifier + "_" + what + "_";
    if (HasScriptFunction(probe.lua, function.c_str())) continue;
    LogMissingScriptFunction(function.c_str());
    return false;
  }
  return true;
}

}  // namespace

bool CanEnterScript(const char* name) {
  if (!IsAcceptableScriptName(name)) return false;
  const int32_t errors = ScriptErrorCount();
  const bool enterable = ModuleDefinesEntry(name);
  ScriptErrorCount() = errors;
  return enterable;
}
