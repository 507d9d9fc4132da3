// The script manager: Lua state creation with every standard library and the script API, protected
// calls with `debug.traceback` as message handler, and one log line per script error.
#include "script/lua_scripter.h"

#include <condition_variable>
#include <cstdio>
#include <cstring>
#include <deque>
#include <memory>
#include <mutex>
#include <thread>

#include <lua.hpp>

#include "core/log.h"
#include "platform/win32/debug_output.h"
#include "script/script_api.h"
#include "script/script_stack.h"
#include "script/script_vars.h"
#include "services/scenario.h"

namespace {

constexpr const char* kSourceTag = "script\\LuaScript";

std::unique_ptr<CLuaScripter> g_manager;

// Pushes the message handler; returns its stack index, or 0 when the state has none.
int PushTraceback(const LuaHolder& lua) {
  if (lua.tracebackRef < 0) return 0;
  lua_rawgeti(lua.state, LUA_REGISTRYINDEX, lua.tracebackRef);
  return lua_gettop(lua.state);
}

void PushVariant(lua_State* L, const ScriptVariant& v) {
  switch (v.kind) {
    case ScriptVariant::kBoolean: lua_pushboolean(L, v.boolean); break;
    case ScriptVariant::kNumber: lua_pushnumber(L, v.number); break;
    case ScriptVariant::kString: lua_pushlstring(L, v.text.data(), v.text.size()); break;
    default: lua_pushnil(L); break;
  }
}

void AppendResult(lua_State* L, int index, ScriptVariants& results) {
  ScriptVariant& v = results.emplace_back();
  switch (lua_type(L, index)) {
    case LUA_TBOOLEAN:
      v.kind = ScriptVariant::kBoolean;
      v.boolean = lua_toboolean(L, index) != 0;
      break;
    case LUA_TNUMBER:
      v.kind = ScriptVariant::kNumber;
      v.number = lua_tonumber(L, index);
      break;
    case LUA_TSTRING: {
      size_t length = 0;
      const char* s = lua_tolstring(L, index, &length);
      v.kind = ScriptVariant::kString;
      v.text.assign(s, length);
      break;
    }
    default: break;
  }
}

const char* StatusText(int status) {
  switch (status) {
    case LUA_ERRRUN: return "SCRIPT RUNTIME ERROR";
    case LUA_ERRSYNTAX: return "SCRIPT SYNTAX ERROR";
    case LUA_ERRMEM: return "SCRIPT MEMORY ERROR";
    case LUA_ERRFILE: return "SCRIPT FILE ERROR";
    default: return "";
  }
}

void CloseState(LuaHolder& lua) {
  if (lua.state != nullptr) lua_close(lua.state);
  lua.state = nullptr;
  lua.traceback = nullptr;
  lua.tracebackRef = LUA_NOREF;
}

// The debug library's traceback is the message handler of every protected call, kept in the
// registry so that pushing it allocates nothing; a state without it reports errors untraced. False
// when the state has no debug library.
bool FindTraceback(LuaHolder& lua) {
  lua_State* L = lua.state;
  lua_getglobal(L, "debug");
  if (lua_isnil(L, -1)) {
    lua_pop(L, 1);
    return false;
  }
  lua_getfield(L, -1, "traceback");
  lua.traceback = lua_tocfunction(L, -1);
  if (lua_isfunction(L, -1)) {
    lua.tracebackRef = luaL_ref(L, LUA_REGISTRYINDEX);
  } else {
    lua_pop(L, 1);
  }
  lua_pop(L, 1);
  return true;
}

// The script API's registration goes through shared scratch rows (the game functions' list): one
// state is registered at a time, on whichever thread makes it.
std::mutex& RegistrationLock() {
  static std::mutex lock;
  return lock;
}

// Lua's libraries, the traceback, `print` and the script API in a new state; false without a
// state. A state without its debug library is logged, or with `quiet` (on a worker, which must not
// log) given up, so that the caller makes it again where the line goes to the log in its place.
bool MakeState(LuaHolder& lua, bool quiet) {
  lua.state = luaL_newstate();
  if (lua.state == nullptr) return false;
  luaL_openlibs(lua.state);
  if (!FindTraceback(lua)) {
    if (quiet) {
      CloseState(lua);
      return false;
    }
    LogPrintf("warning: lua_getglobal");
  }
  lua_register(lua.state, "print", ScriptPrint);
  lua_atpanic(lua.state, ScriptPrint);
  std::lock_guard<std::mutex> hold(RegistrationLock());
  RegisterScriptApi(lua.state);
  return true;
}

// States made on a worker before the script managers that take them.
struct StatesAhead {
  std::mutex mutex;
  std::condition_variable changed;
  std::deque<LuaHolder> ready;
  size_t remaining = 0;  // states the worker has still to make
  std::thread worker;
};

StatesAhead& TheStatesAhead() {
  static StatesAhead ahead;
  return ahead;
}

void MakeStatesAhead() {
  StatesAhead& ahead = TheStatesAhead();
  for (;;) {
    {
      std::lock_guard<std::mutex> lock(ahead.mutex);
      if (ahead.remaining == 0) return;
    }
    LuaHolder made;
    const bool ok = MakeState(made, true);
    {
      std::lock_guard<std::mutex> lock(ahead.mutex);
      // A stop meanwhile has set nothing more to make: the state is not kept.
      if (ok && ahead.remaining > 0) {
        ahead.ready.push_back(made);
        made = LuaHolder{};
        --ahead.remaining;
      } else {
        ahead.remaining = 0;
      }
    }
    ahead.changed.notify_all();
    CloseState(made);
  }
}

// A state made ahead, waiting while the worker still makes one; false when none is left.
bool TakeStateAhead(LuaHolder& lua) {
  StatesAhead& ahead = TheStatesAhead();
  std::unique_lock<std::mutex> lock(ahead.mutex);
  ahead.changed.wait(lock, [&] { return !ahead.ready.empty() || ahead.remaining == 0; });
  if (ahead.ready.empty()) return false;
  lua = ahead.ready.front();
  ahead.ready.pop_front();
  return true;
}

// The owner callback of the global manager goes through the scenario's table at every call, so
// that whoever installs the scenario engine later is the one notified.
int32_t ScenarioOwnerCallback(CLuaScripter* manager, ScriptStackEvent event, int32_t ok,
                              int32_t context) {
  return ScenarioServices().OnScriptStackEvent(manager, event, ok, context);
}

}  // namespace

ScriptVariant ScriptVariant::Boolean(bool b) {
  ScriptVariant v;
  v.kind = kBoolean;
  v.boolean = b;
  return v;
}

ScriptVariant ScriptVariant::Number(double n) {
  ScriptVariant v;
  v.kind = kNumber;
  v.number = n;
  return v;
}

ScriptVariant ScriptVariant::String(const char* s) {
  ScriptVariant v;
  if (s == nullptr) return v;
  v.kind = kString;
  v.text = s;
  return v;
}

CLuaScripter::CLuaScripter() {
  scratchArgs.resize(1);
  scratchResults.reserve(12);
}

CLuaScripter::~CLuaScripter() { ClearScripter(*this); }

void ClearScripter(CLuaScripter& manager) {
  CloseState(manager.lua);
  manager.frames.clear();
  manager.loaded.clear();
}

bool ResetScripter(CLuaScripter& manager) {
  ClearScripter(manager);
  CreateLuaState(manager.lua);
  manager.callback = nullptr;
  manager.context = 0;
  manager.notify = true;
  return true;
}

int32_t& ScriptErrorCount() {
  static int32_t count = 0;
  return count;
}

bool CreateLuaState(LuaHolder& lua) {
  ScriptErrorCount() = 0;
  CloseState(lua);
  if (TakeStateAhead(lua)) return true;
  if (!MakeState(lua, false)) return false;
  return ScriptErrorCount() == 0;
}

void StartLuaStatesAhead(size_t count) {
  StatesAhead& ahead = TheStatesAhead();
  if (ahead.worker.joinable() || count == 0) return;
  {
    std::lock_guard<std::mutex> lock(ahead.mutex);
    ahead.remaining = count;
  }
  ahead.worker = std::thread(MakeStatesAhead);
}

size_t LuaStatesAheadReady() {
  StatesAhead& ahead = TheStatesAhead();
  std::lock_guard<std::mutex> lock(ahead.mutex);
  return ahead.ready.size();
}

void StopLuaStatesAhead() {
  StatesAhead& ahead = TheStatesAhead();
  {
    std::lock_guard<std::mutex> lock(ahead.mutex);
    ahead.remaining = 0;
  }
  ahead.changed.notify_all();
  if (ahead.worker.joinable()) ahead.worker.join();
  std::deque<LuaHolder> left;
  {
    std::lock_guard<std::mutex> lock(ahead.mutex);
    left.swap(ahead.ready);
  }
  for (LuaHolder& lua : left) CloseState(lua);
}

bool HasScriptFunction(LuaHolder& lua, const char* name) {
  lua_State* L = lua.state;
  if (L == nullptr || name == nullptr) return false;
  lua_getglobal(L, name);
  const bool found = lua_isfunction(L, -1);
  lua_pop(L, 1);
  return found;
}

void LogMissingScriptFunction(const char* name) {
  LogPrintf("%s : calling function<%s> : %s", kSourceTag, name, "the function not found.");
}

bool CallScriptFunction(LuaHolder& lua, const char* name, const ScriptVariants* args,
                        ScriptVariants* results, int wanted) {
  ScriptErrorCount() = 0;
  lua_State* L = lua.state;
  if (wanted < 0) wanted = 0;
  if (L == nullptr || name == nullptr) {
    ++ScriptErrorCount();
    return false;
  }
  const int top = lua_gettop(L);
  const int handler = PushTraceback(lua);
  lua_getglobal(L, name);
  char context[300];
  if (!lua_isfunction(L, -1)) {
    LogMissingScriptFunction(name);
    ++ScriptErrorCount();
    lua_settop(L, top);
    return false;
  }
  const int count = args ? static_cast<int>(args->size()) : 0;
  if (count > 0 && !lua_checkstack(L, count)) {
    lua_settop(L, top);
    ++ScriptErrorCount();
    return false;
  }
  for (int i = 0; i < count; ++i) PushVariant(L, (*args)[i]);
  const int status = lua_pcall(L, count, wanted, handler);
  if (status == 0 && results != nullptr) {
    const int first = lua_gettop(L) - wanted + 1;
    for (int i = 0; i < wanted; ++i) AppendResult(L, first + i, *results);
  }
  if (status != 0) {
    std::snprintf(context, sizeof context, "calling function<%s>", name);
    ReportScriptError(status, L, context);
  }
  lua_settop(L, top);
  return status == 0 && ScriptErrorCount() == 0;
}

bool CompileScriptChunk(lua_State* L, const char* bytes, size_t size, const char* chunkName) {
  // Precompiled chunks are never loaded: the VM does not verify them.
  if (size > 0 && bytes[0] == LUA_SIGNATURE[0]) {
    LogPrintf("error: LoadScript: binary chunk refused. %s", chunkName ? chunkName : "");
    ++ScriptErrorCount();
    return false;
  }
  const int status = luaL_loadbuffer(L, bytes, size, chunkName);
  if (status == 0) return true;
  ReportScriptError(status, L, "loading buffer");
  lua_pop(L, 1);
  return false;
}

bool LoadScriptBuffer(LuaHolder& lua, const char* bytes, size_t size, const char* chunkName) {
  ScriptErrorCount() = 0;
  lua_State* L = lua.state;
  if (L == nullptr || bytes == nullptr) {
    ++ScriptErrorCount();
    return false;
  }
  const int top = lua_gettop(L);
  const int handler = PushTraceback(lua);
  if (!CompileScriptChunk(L, bytes, size, chunkName)) {
    lua_settop(L, top);
    return false;
  }
  const int status = lua_pcall(L, 0, 0, handler);
  if (status != 0) ReportScriptError(status, L, "executing buffer");
  lua_settop(L, top);
  return status == 0 && ScriptErrorCount() == 0;
}

void ReportScriptError(int status, lua_State* L, const char* context) {
  const char* message = L ? lua_tostring(L, -1) : nullptr;
  char buffer[1000];
  std::snprintf(buffer, sizeof buffer, "%s : %s", StatusText(status), message ? message : "");
  LogPrintf("%s : %s : %s", kSourceTag, context ? context : "", buffer);
  ++ScriptErrorCount();
}

int ScriptPrint(lua_State* L) {
  const int n = lua_gettop(L);
  lua_getglobal(L, "tostring");
  for (int i = 1; i <= n; ++i) {
    lua_pushvalue(L, -1);
    lua_pushvalue(L, i);
    lua_call(L, 1, 1);
    const char* s = lua_tostring(L, -1);
    OutputDebugStringA(s ? s : "");
    if (i > 1) OutputDebugStringA("\t");
    lua_pop(L, 1);
  }
  OutputDebugStringA("\n");
  lua_pop(L, 1);
  return 0;
}

CLuaScripter* ScriptManager() { return g_manager.get(); }

// A manager whose state cannot be made is not kept: every later entry point sees no manager
// instead of a manager without a state.
bool CreateScriptManager() {
  if (g_manager) return true;
  g_manager = std::make_unique<CLuaScripter>();
  ClearScripter(*g_manager);
  CreateLuaState(g_manager->lua);
  if (g_manager->lua.state == nullptr) {
    LogPrintf("error: CreateScriptManager: the script state cannot be made.");
    g_manager.reset();
    return false;
  }
  g_manager->callback = ScenarioOwnerCallback;
  g_manager->context = 0;
  g_manager->notify = true;
  LoadScript(*g_manager, ScriptPathOf("_global").c_str());
  CallScriptFunction(g_manager->lua, "reload", nullptr, nullptr, 0);
  return true;
}

void DestroyScriptManager() {
  g_manager.reset();
  ClearScriptVars();
}
