// The argument rules every script function follows: checks before anything is converted, the
// runtime's error for the first failed one, truncating number conversions and a body that lets
// no C++ exception reach Lua.
#pragma once

#include <cstdint>
#include <exception>

#include <tolua++.h>

#include "shell/core/log.h"

// Checks arguments 1..n against `types` ('s' string, 'n' number, 'b' boolean; nil passes for
// strings and booleans) and that no argument follows them.
inline bool CheckScriptArgs(lua_State* L, const char* types, tolua_Error* err) {
  int index = 1;
  for (const char* t = types; *t != 0; ++t, ++index) {
    const bool ok = *t == 's'   ? tolua_isstring(L, index, 0, err)
                    : *t == 'n' ? tolua_isnumber(L, index, 0, err)
                                : tolua_isboolean(L, index, 0, err);
    if (!ok) return false;
  }
  return tolua_isnoobj(L, index, err) != 0;
}

// Raises the argument error by longjmp: callers hold no object with a destructor in their frame.
inline int RaiseArgumentError(lua_State* L, const char* message, tolua_Error* err) {
  tolua_error(L, message, err);
  return 0;
}

// A number's integer part as a signed 32-bit value; NaN and numbers outside the range give
// -2147483648, as the processor's truncating conversion does.
inline int32_t ScriptArgInt(lua_State* L, int index) {
  const double d = tolua_tonumber(L, index, 0);
  if (!(d > -2147483649.0 && d < 2147483648.0)) return INT32_MIN;
  return static_cast<int32_t>(d);
}

// The low 32 bits of a number's 64-bit integer part (-1 gives 4294967295).
inline uint32_t ScriptArgUint(lua_State* L, int index) {
  const double d = tolua_tonumber(L, index, 0);
  if (!(d > -9223372036854775808.0 && d < 9223372036854775808.0)) return 0;
  return static_cast<uint32_t>(static_cast<int64_t>(d));
}

// Runs a script function's body; an exception is logged and the function returns no value.
template <class Body>
int RunScriptBody(const char* name, Body&& body) noexcept {
  try {
    return body();
  } catch (const std::exception& e) {
    LogPrintf("error: %s: %s", name, e.what());
  } catch (...) {
    LogPrintf("error: %s", name);
  }
  return 0;
}
