// The declarative binder of the script API: one row per registered name. A function's row gives
// its script name and its C++ body; the Lua argument types, their checks, the runtime's error for
// a failed check, the conversions and the returned value all follow from the body's signature.
//
// A family is a table of rows, registered in the table's order:
//
//   constexpr ScriptRow kRows[] = {
//       ScriptFunction<"GetVar", GetScriptVar>,                                  // a function
//       ScriptFunction<"_bitand", [](int32_t a, int32_t b) { return a & b; }>,  // or a lambda
//       ScriptVariable<"QuietNaN", QuietNaN>,   // a read-only global read through the body
//       {"GINF_Money", 1},                      // a constant
//   };
//
// Parameter types, with the Lua type each one checks and what the body receives:
//   const char*    string: a string, a number (Lua converts it) or nil (a null text)
//   int32_t        number: the integer part; NaN and numbers beyond the range give -2147483648
//   uint32_t       number: the low 32 bits of the 64-bit integer part (-1 gives 4294967295)
//   double, float  number: the value
//   bool           boolean: true, false or nil (false)
//   Record*        a record of the type `ScriptRecordName<Record>` names, or nil (null)
//   ScriptTrailingRecord<Record>  the same as the last argument, which may also be left out
// Every other declared argument must be present and no further one may follow. Results: void (no
// value), bool, int32_t, uint32_t, double, float, or const char* (null gives nil); a returned text
// must outlive the body: a literal, a text the program keeps, or a `ScriptTempText` copy.
//
// Lua raises its errors by longjmp, which runs no destructor. So an entry raises the argument
// error and converts the arguments before the body runs, and pushes the result after the body has
// returned: while Lua may raise, the entry's frame holds only plain values (the static_asserts
// below keep it so) and the body's own objects are gone. A body that throws is logged as
// "error: <name>: <what>" and its function returns no value.
#pragma once

#include <algorithm>
#include <array>
#include <cstddef>
#include <cstdint>
#include <exception>
#include <optional>
#include <span>
#include <type_traits>
#include <utility>

#include <tolua++.h>

// One registered name: a function, a constant or a read-only variable.
struct ScriptRow {
  enum Kind : uint8_t { kFunction, kConstant, kVariable };

  Kind kind;
  const char* name;
  const char* argTypes;    // a function's Lua type letters: 's' string, 'n' number, 'b' boolean
  lua_CFunction function;  // a function's entry, or the getter of a variable
  double value;            // a constant's value

  constexpr ScriptRow(const char* constantName, double constantValue)
      : kind(kConstant),
        name(constantName),
        argTypes(""),
        function(nullptr),
        value(constantValue) {}
  constexpr ScriptRow(Kind entryKind, const char* entryName, const char* types, lua_CFunction entry)
      : kind(entryKind), name(entryName), argTypes(types), function(entry), value(0) {}
};

// Registers the rows into the current module in their order; a later row of a name replaces the
// earlier one, as every registration does.
void RegisterScriptRows(lua_State* L, std::span<const ScriptRow> rows);

// The runtime's checks of arguments 1..n against `types` and of no argument after them, in order;
// the first failure raises the argument error with `message` and does not return. The entries call
// it only when their quick test of the Lua types did not pass: a number given as a numeric string
// fails the quick test and passes here.
void CheckScriptArgsOrRaise(lua_State* L, const char* types, const char* message);
// The same with the record type names of the 'u' and 'o' arguments ('o' may be left out).
void CheckScriptArgsOrRaise(lua_State* L, const char* types, const char* const* userTypes,
                            const char* message);

void LogScriptBodyFailure(const char* name, const std::exception& e);
void LogScriptBodyFailure(const char* name);

// A number's integer part as a signed 32-bit value; NaN and numbers outside the range give
// -2147483648, as the processor's truncating conversion does.
inline int32_t ScriptIntOf(double d) {
  if (!(d > -2147483649.0 && d < 2147483648.0)) return INT32_MIN;
  return static_cast<int32_t>(d);
}

// The low 32 bits of a number's 64-bit integer part (-1 gives 4294967295).
inline uint32_t ScriptUintOf(double d) {
  if (!(d > -9223372036854775808.0 && d < 9223372036854775808.0)) return 0;
  return static_cast<uint32_t>(static_cast<int64_t>(d));
}

// A script name as a template argument, so that each entry knows its own name and message.
template <size_t N>
struct ScriptName {
  char text[N];
  constexpr ScriptName(const char (&name)[N]) { std::copy_n(name, N, text); }
};

// What a parameter type checks and converts. The quick test accepts only values the runtime's
// check accepts too; anything else goes to the full check.
template <class T>
struct ScriptArg;

template <>
struct ScriptArg<const char*> {
  static constexpr char kLetter = 's';
  static bool Fits(int type) {
    return type == LUA_TSTRING || type == LUA_TNUMBER || type == LUA_TNIL;
  }
  static const char* Get(lua_State* L, int index) { return lua_tolstring(L, index, nullptr); }
};

struct ScriptNumberArg {
  static constexpr char kLetter = 'n';
  static bool Fits(int type) { return type == LUA_TNUMBER; }
};

template <>
struct ScriptArg<int32_t> : ScriptNumberArg {
  static int32_t Get(lua_State* L, int index) { return ScriptIntOf(lua_tonumber(L, index)); }
};

template <>
struct ScriptArg<uint32_t> : ScriptNumberArg {
  static uint32_t Get(lua_State* L, int index) { return ScriptUintOf(lua_tonumber(L, index)); }
};

template <>
struct ScriptArg<double> : ScriptNumberArg {
  static double Get(lua_State* L, int index) { return lua_tonumber(L, index); }
};

template <>
struct ScriptArg<float> : ScriptNumberArg {
  static float Get(lua_State* L, int index) { return static_cast<float>(lua_tonumber(L, index)); }
};

template <>
struct ScriptArg<bool> {
  static constexpr char kLetter = 'b';
  static bool Fits(int type) { return type == LUA_TBOOLEAN || type == LUA_TNIL; }
  static bool Get(lua_State* L, int index) { return lua_toboolean(L, index) != 0; }
};

// The runtime's type name of a record; each record kind a body may take names its type here.
template <class Record>
struct ScriptRecordName;

// A record argument: a value of the record's type or nil, which gives null. A record fails the
// quick test and is checked by the runtime against the type name.
template <class Record>
requires requires { ScriptRecordName<Record>::kName; }
struct ScriptArg<Record*> {
  static constexpr char kLetter = 'u';
  static constexpr const char* kUserType = ScriptRecordName<Record>::kName;
  static bool Fits(int type) { return type == LUA_TNIL; }
  static Record* Get(lua_State* L, int index) {
    return static_cast<Record*>(tolua_tousertype(L, index, nullptr));
  }
};

// The one kind of argument that may be left out: a record as a function's last argument, null when
// it is nil or missing.
template <class Record>
struct ScriptTrailingRecord {
  Record* record;
};

template <class Record>
struct ScriptArg<ScriptTrailingRecord<Record>> {
  static constexpr char kLetter = 'o';
  static constexpr const char* kUserType = ScriptRecordName<Record>::kName;
  static bool Fits(int type) { return type == LUA_TNIL || type == LUA_TNONE; }
  static ScriptTrailingRecord<Record> Get(lua_State* L, int index) {
    return {ScriptArg<Record*>::Get(L, index)};
  }
};

// The record type name of an argument kind, null for the plain kinds.
template <class T>
constexpr const char* ScriptUserTypeOf() {
  if constexpr (requires { ScriptArg<T>::kUserType; }) {
    return ScriptArg<T>::kUserType;
  } else {
    return nullptr;
  }
}

inline int PushScriptResult(lua_State* L, bool value) {
  lua_pushboolean(L, value);
  return 1;
}

inline int PushScriptResult(lua_State* L, const char* text) {
  lua_pushstring(L, text);  // a null text pushes nil
  return 1;
}

template <class T>
requires std::is_arithmetic_v<T>
int PushScriptResult(lua_State* L, T value) {
  lua_pushnumber(L, static_cast<lua_Number>(value));
  return 1;
}

// Runs a body; an exception is logged and gives false.
template <class F>
bool RunScriptBody(const char* name, F&& body) noexcept {
  try {
    body();
    return true;
  } catch (const std::exception& e) {
    LogScriptBodyFailure(name, e);
  } catch (...) {
    LogScriptBodyFailure(name);
  }
  return false;
}

// The frame of a game native: an exception of the work writes "error: " and its text (or "error:
// unknown exception.") to the log stream, and the native gives its failure value; what the work
// changed before it threw stays changed.
void LogGameNativeFailure(const char* what);  // null for an exception of no standard type
template <class R, class F>
R RunGameNative(R failure, F&& work) noexcept {
  try {
    return work();
  } catch (const std::exception& e) {
    LogGameNativeFailure(e.what());
  } catch (...) {
    LogGameNativeFailure(nullptr);
  }
  return failure;
}

// "#ferror in function '<name>'.": the runtime drops the first two characters.
template <ScriptName Name>
inline constexpr auto kScriptArgumentError = [] {
  constexpr char kHead[] = "#ferror in function '";
  constexpr char kTail[] = "'.";
  std::array<char, sizeof kHead - 1 + sizeof Name.text - 1 + sizeof kTail> text{};
  auto out = std::copy_n(kHead, sizeof kHead - 1, text.begin());
  out = std::copy_n(Name.text, sizeof Name.text - 1, out);
  std::copy_n(kTail, sizeof kTail, out);
  return text;
}();

template <ScriptName Name, auto Body, class Signature = decltype(+Body)>
struct ScriptBinding;

template <ScriptName Name, auto Body, class R, class... A>
struct ScriptBinding<Name, Body, R (*)(A...) noexcept> : ScriptBinding<Name, Body, R (*)(A...)> {};

template <ScriptName Name, auto Body, class R, class... A>
struct ScriptBinding<Name, Body, R (*)(A...)> {
  static_assert((std::is_trivially_destructible_v<A> && ...) &&
                    (std::is_void_v<R> || std::is_trivially_destructible_v<R>),
                "only plain values may live in an entry's frame while Lua can raise");

  static constexpr char kTypes[] = {ScriptArg<A>::kLetter..., '\0'};
  static constexpr const char* kUserTypes[] = {ScriptUserTypeOf<A>()..., nullptr};

  static int Entry(lua_State* L) {
    if (!Fit(L, std::index_sequence_for<A...>{})) {
      CheckScriptArgsOrRaise(L, kTypes, kUserTypes, kScriptArgumentError<Name>.data());
    }
    return Call(L, std::index_sequence_for<A...>{});
  }

 private:
  template <size_t... I>
  static bool Fit(lua_State* L, std::index_sequence<I...>) {
    return lua_gettop(L) <= static_cast<int>(sizeof...(A)) &&
           (ScriptArg<A>::Fits(lua_type(L, static_cast<int>(I) + 1)) && ...);
  }

  template <size_t... I>
  static int Call(lua_State* L, std::index_sequence<I...>) {
    return Run(L, ScriptArg<A>::Get(L, static_cast<int>(I) + 1)...);
  }

  static int Run(lua_State* L, A... args) {
    if constexpr (std::is_void_v<R>) {
      RunScriptBody(Name.text, [&] { Body(args...); });
      return 0;
    } else {
      std::optional<R> result;
      RunScriptBody(Name.text, [&] { result = Body(args...); });
      return result ? PushScriptResult(L, *result) : 0;
    }
  }
};

template <ScriptName Name, auto Body>
inline constexpr ScriptRow ScriptFunction{ScriptRow::kFunction, Name.text,
                                          ScriptBinding<Name, Body>::kTypes,
                                          ScriptBinding<Name, Body>::Entry};

// The runtime calls a variable's getter without arguments, so the body takes none.
template <ScriptName Name, auto Body>
inline constexpr ScriptRow ScriptVariable{ScriptRow::kVariable, Name.text,
                                          ScriptBinding<Name, Body>::kTypes,
                                          ScriptBinding<Name, Body>::Entry};
