// The module is compiled in a bare Lua state, which is closed again: none of its code runs, so no
// probe can reach the live scripts, their variables or the game. Its top level must define the two
// functions the stack calls to enter and run it.
#include "script/script_entry_check.h"

#include <memory>
#include <set>
#include <string>

#include <lua.hpp>

#include "core/log.h"
#include "script/chunk_globals.h"
#include "script/lua_scripter.h"
#include "script/script_stack.h"

namespace {

int AppendToDump(lua_State*, const void* bytes, size_t size, void* dump) {
  static_cast<std::string*>(dump)->append(static_cast<const char*>(bytes), size);
  return 0;
}

// The globals the module's top level assigns; false (logged) when it cannot be compiled.
bool DefinedGlobals(const std::string& path, std::set<std::string>* names) {
  uint32_t size = 0;
  const FileBlock data = ReadScriptFile(path.c_str(), &size);
  if (!data) return false;
  const std::unique_ptr<lua_State, decltype(&lua_close)> state(luaL_newstate(), lua_close);
  if (!state || !CompileScriptChunk(state.get(), reinterpret_cast<const char*>(data.get()), size,
                                    path.c_str()))
    return false;
  std::string dump;
  return lua_dump(state.get(), AppendToDump, &dump) == 0 && TopLevelGlobalAssignments(dump, names);
}

bool ModuleDefinesEntry(const char* name) {
  const std::string path = ScriptPathOf(name);
  std::set<std::string> defined;
  if (!DefinedGlobals(path, &defined)) return false;
  const std::string identifier = MakeScriptFrame(path.c_str(), "").identifier;
  for (const char* what : {"jump", "loop"}) {
    const std::string function = "_" + identifier + "_" + what + "_";
    if (defined.contains(function)) continue;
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
