// The binder's kinds for the runtime's two byte user types: a save buffer ("std::vector<BYTE>")
// that a body appends to, and a position in bytes the program holds ("LPCBYTE"), which carries the
// end of those bytes so that a reader given it never runs past them. Include it after the binder
// in a file whose rows take or return them:
//   std::vector<uint8_t>*  a "std::vector<BYTE>" user value, or nil (null)
//   const ScriptBytes*     an "LPCBYTE" user value, or nil (null)
//   ScriptBytes (result)   a new "LPCBYTE" that the collector frees
#pragma once

#include <cstdint>
#include <vector>

#include "script/script_binder.h"

// A position and the end of its bytes; a null position is none.
struct ScriptBytes {
  const uint8_t* at = nullptr;
  const uint8_t* end = nullptr;
};

inline constexpr char kScriptByteVectorType[] = "std::vector<BYTE>";
inline constexpr char kScriptBytesType[] = "LPCBYTE";

template <>
struct ScriptRecordName<std::vector<uint8_t>> {
  static constexpr const char* kName = kScriptByteVectorType;
};

template <>
struct ScriptRecordName<const ScriptBytes> {
  static constexpr const char* kName = kScriptBytesType;
};

// Pushes a new "LPCBYTE" holding `value`, owned by the collector.
int PushScriptResult(lua_State* L, ScriptBytes value);
