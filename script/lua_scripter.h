// `CLuaScripter`, the script manager: one Lua state with the script API, the script files loaded
// into it, calls of global script functions by name, and the one error count of the process.
#pragma once

#include <cstddef>
#include <cstdint>
#include <set>
#include <string>
#include <vector>

#include "services/script_stack_event.h"

struct lua_State;
typedef int (*lua_CFunction)(lua_State* L);

// One argument or result of a script function call; kinds are Lua's type codes.
struct ScriptVariant {
  enum : int32_t { kNil = 0, kBoolean = 1, kNumber = 3, kString = 4 };
  int32_t kind = kNil;
  bool boolean = false;
  double number = 0.0;
  std::string text;

  static ScriptVariant Boolean(bool b);
  static ScriptVariant Number(double n);
  static ScriptVariant String(const char* s);  // null gives nil
};
using ScriptVariants = std::vector<ScriptVariant>;

// The Lua state and its message handler, the state's `debug.traceback`. The handler is also kept
// in the registry so that pushing it costs no allocation.
struct LuaHolder {
  lua_State* state = nullptr;
  lua_CFunction traceback = nullptr;
  int tracebackRef = -2;  // LUA_NOREF
};

// One active module of the script stack; never changed once made.
struct ScriptFrame {
  std::string path;
  std::string module;      // file name without folder and extension
  std::string label;       // the label the frame was entered at
  std::string identifier;  // module with every byte but letters, digits and '_' made '_'
};

class CLuaScripter;
// Receives the stack's events (manager, event, ok, context); only the answer to kMayResume is read.
using ScriptOwnerCallback = int32_t (*)(CLuaScripter* manager, ScriptStackEvent event, int32_t ok,
                                        int32_t context);

class CLuaScripter {
 public:
  CLuaScripter();
  ~CLuaScripter();
  CLuaScripter(const CLuaScripter&) = delete;
  CLuaScripter& operator=(const CLuaScripter&) = delete;

  std::vector<ScriptFrame> frames;  // bottom first
  std::set<std::string> loaded;     // paths already executed in this state
  LuaHolder lua;
  ScriptOwnerCallback callback = nullptr;
  int32_t context = 0;
  bool notify = true;

  // Reused argument and result storage of the stack's per-frame calls; results are used as a
  // stack (each call reads from the size it found), so nested calls leave each other alone.
  ScriptVariants scratchArgs;
  ScriptVariants scratchResults;
};

void ClearScripter(CLuaScripter& manager);
bool ResetScripter(CLuaScripter& manager);

// The process-wide script error count, shared by every manager.
int32_t& ScriptErrorCount();

// A state with Lua's libraries and the script API: one made ahead when there is one (waiting while
// it is made), else a new one.
bool CreateLuaState(LuaHolder& lua);
// Makes `count` states on a worker for the script managers to come; nothing while an earlier
// worker still runs. The script API's families are installed.
void StartLuaStatesAhead(size_t count);
// States made ahead and not yet taken.
size_t LuaStatesAheadReady();
// Makes no more, waits for the worker and closes the states not taken.
void StopLuaStatesAhead();
// Whether the global `name` is a function.
bool HasScriptFunction(LuaHolder& lua, const char* name);
// The line of a call to a global function that is not there.
void LogMissingScriptFunction(const char* name);
// Calls the global function `name`; results (when given) are appended, `wanted` of them.
bool CallScriptFunction(LuaHolder& lua, const char* name, const ScriptVariants* args,
                        ScriptVariants* results, int wanted);
// Compiles a chunk of Lua source and leaves its function on the stack; a binary chunk is refused.
// False (logged, nothing left) when it does not compile.
bool CompileScriptChunk(lua_State* L, const char* bytes, size_t size, const char* chunkName);
// Compiles and runs a chunk of Lua source; a binary chunk is refused.
bool LoadScriptBuffer(LuaHolder& lua, const char* bytes, size_t size, const char* chunkName);
void ReportScriptError(int status, lua_State* L, const char* context);
int ScriptPrint(lua_State* L);

// The global manager, null until CreateScriptManager and after DestroyScriptManager.
CLuaScripter* ScriptManager();
// Makes the global manager with "_global" loaded and "reload" called; false (and no manager)
// when its Lua state cannot be made.
bool CreateScriptManager();
// Deletes the global manager and empties the script variables.
void DestroyScriptManager();
