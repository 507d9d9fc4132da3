// The binder's pieces that are the same for every row: registration, the runtime's argument checks
// with their error, and the log line of a failed body.
#include "script/script_binder.h"

#include <cstdlib>
#include <cstring>

#include "core/log.h"
#include "script/script_byte_args.h"

void RegisterScriptRows(lua_State* L, std::span<const ScriptRow> rows) {
  for (const ScriptRow& row : rows) {
    switch (row.kind) {
      case ScriptRow::kFunction: tolua_function(L, row.name, row.function); break;
      case ScriptRow::kConstant: tolua_constant(L, row.name, row.value); break;
      // Read-only: the variable has a getter and no setter.
      case ScriptRow::kVariable: tolua_variable(L, row.name, row.function, nullptr); break;
    }
  }
}

void CheckScriptArgsOrRaise(lua_State* L, const char* types, const char* message) {
  CheckScriptArgsOrRaise(L, types, nullptr, message);
}

void CheckScriptArgsOrRaise(lua_State* L, const char* types, const char* const* userTypes,
                            const char* message) {
  tolua_Error err;
  int index = 1;
  for (const char* t = types; *t != 0; ++t, ++index) {
    const char* userType = userTypes != nullptr ? userTypes[index - 1] : nullptr;
    bool ok = false;
    switch (*t) {
      case 's': ok = tolua_isstring(L, index, 0, &err); break;
      case 'n': ok = tolua_isnumber(L, index, 0, &err); break;
      case 'b': ok = tolua_isboolean(L, index, 0, &err); break;
      case 'u': ok = tolua_isusertype(L, index, userType, 0, &err); break;
      case 'o': ok = tolua_isusertype(L, index, userType, 1, &err); break;
    }
    if (!ok) tolua_error(L, message, &err);
  }
  if (!tolua_isnoobj(L, index, &err)) tolua_error(L, message, &err);
}

int PushScriptResult(lua_State* L, ScriptBytes value) {
  // The runtime's default collector frees the box with free().
  void* box = std::malloc(sizeof value);
  if (box == nullptr) {
    lua_pushnil(L);
    return 1;
  }
  std::memcpy(box, &value, sizeof value);
  tolua_pushusertype(L, box, kScriptBytesType);
  tolua_register_gc(L, lua_gettop(L));
  return 1;
}

void LogScriptBodyFailure(const char* name, const std::exception& e) {
  LogPrintf("error: %s: %s", name, e.what());
}

void LogScriptBodyFailure(const char* name) { LogPrintf("error: %s", name); }

void LogGameNativeFailure(const char* what) {
  try {
    if (what != nullptr) {
      orvane::GetLogStream() << "error: " << what << "\r" << std::endl;
    } else {
      orvane::GetLogStream() << "error: unknown exception.\r" << std::endl;
    }
  } catch (...) {
    // A log that cannot take the line loses it; the native still gives its failure value.
  }
}
