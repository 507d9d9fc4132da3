// The fields of the script API's record classes: a getter and a setter per field, with the
// runtime's errors for a missing record and a value of the wrong type. A record kind names its
// type through `ScriptRecordName` (script_binder.h); a field type crosses through the overloads
// `ScriptFieldFits`, `StoreScriptField` and `PushScriptField`, found here or beside the field type.
//
// Lua raises its errors by longjmp: while it may raise, these frames hold only plain values.
#pragma once

#include <algorithm>
#include <array>
#include <cstdint>

#include "script/script_binder.h"

// "<head><name><tail>" made at compile time, for the runtime's error texts.
template <ScriptName Head, ScriptName Name, ScriptName Tail>
inline constexpr auto kScriptJoinedText = [] {
  std::array<char, sizeof Head.text + sizeof Name.text + sizeof Tail.text - 2> text{};
  auto out = std::copy_n(Head.text, sizeof Head.text - 1, text.begin());
  out = std::copy_n(Name.text, sizeof Name.text - 1, out);
  std::copy_n(Tail.text, sizeof Tail.text, out);
  return text;
}();

template <ScriptName Field>
inline constexpr auto kScriptFieldSelfError =
    kScriptJoinedText<"invalid 'self' in accessing variable '", Field, "'">;

inline constexpr char kScriptAssignmentError[] = "#vinvalid type in variable assignment.";

// The record of the script value at `index` when it is one of the type, else null.
template <class Record>
Record* ScriptRecordAt(lua_State* L, int index) {
  tolua_Error err;
  if (lua_isnil(L, index) || !tolua_isusertype(L, index, ScriptRecordName<Record>::kName, 0, &err))
    return nullptr;
  return static_cast<Record*>(tolua_tousertype(L, index, nullptr));
}

// Numbers truncated toward zero to 32 bits, doubles as they are, flags with nil as false.
inline bool ScriptFieldFits(lua_State* L, int index, const int32_t&, tolua_Error* err) {
  return tolua_isnumber(L, index, 0, err) != 0;
}
inline bool ScriptFieldFits(lua_State* L, int index, const double&, tolua_Error* err) {
  return tolua_isnumber(L, index, 0, err) != 0;
}
inline bool ScriptFieldFits(lua_State* L, int index, const bool&, tolua_Error* err) {
  return tolua_isboolean(L, index, 0, err) != 0;
}
inline void StoreScriptField(lua_State* L, int index, int32_t& field) {
  field = ScriptIntOf(lua_tonumber(L, index));
}
inline void StoreScriptField(lua_State* L, int index, double& field) {
  field = lua_tonumber(L, index);
}
inline void StoreScriptField(lua_State* L, int index, bool& field) {
  field = lua_toboolean(L, index) != 0;
}
inline void PushScriptField(lua_State* L, int32_t value) { lua_pushnumber(L, value); }
inline void PushScriptField(lua_State* L, double value) { lua_pushnumber(L, value); }
inline void PushScriptField(lua_State* L, bool value) { lua_pushboolean(L, value); }

template <class Record, ScriptName Name, auto Member>
struct ScriptRecordField {
  static int Get(lua_State* L) {
    const Record* self = ScriptRecordAt<Record>(L, 1);
    if (self == nullptr) tolua_error(L, kScriptFieldSelfError<Name>.data(), nullptr);
    PushScriptField(L, self->*Member);
    return 1;
  }
  static int Set(lua_State* L) {
    Record* self = ScriptRecordAt<Record>(L, 1);
    if (self == nullptr) tolua_error(L, kScriptFieldSelfError<Name>.data(), nullptr);
    tolua_Error err;
    if (!ScriptFieldFits(L, 2, self->*Member, &err)) tolua_error(L, kScriptAssignmentError, &err);
    StoreScriptField(L, 2, self->*Member);
    return 0;
  }
  static void Register(lua_State* L) { tolua_variable(L, Name.text, Get, Set); }
};
