// Script variables: one global table from name to an untyped 8-byte slot, outside every Lua state,
// saved and restored whole as the "SCR " block.
#pragma once

#include <cstddef>
#include <cstdint>
#include <map>
#include <string>
#include <vector>

// A slot keeps the eight bytes its last setter wrote; readers reinterpret them.
struct ScriptVarSlot {
  uint32_t low = 0;
  uint32_t high = 0;
};

// Ordered by name bytes; the transparent comparison lets a lookup by C text allocate nothing.
using ScriptVarTable = std::map<std::string, ScriptVarSlot, std::less<>>;

// The one table of the program.
ScriptVarTable& ScriptVariables();

int32_t GetScriptVar(const char* name);
double GetScriptVarF(const char* name);
void SetScriptVar(const char* name, int32_t value);
void SetScriptVarF(const char* name, double value);
void SetScriptVarPair(const char* name, uint32_t low, uint32_t high);
bool HasScriptVar(const char* name);
// Empties the table (the manager's destruction does this).
void ClearScriptVars();

inline constexpr uint32_t kScriptVarMagic = 0x20524353;  // "SCR "
inline constexpr uint32_t kScriptVarHeaderSize = 12;

// Appends an "SCR " block of the whole table, "ProductVersion" set first.
bool SaveScriptVars(std::vector<uint8_t>& buffer);

// The "ProductVersion" word: major << 24 | minor << 16 | third number, from the version resource.
uint32_t ProductVersionWord();

namespace Script {
// Replaces the table's contents by the entries of the block of `size` bytes. A block with a wrong
// magic, a size field beyond the bytes given or an entry cut short is refused and leaves the table
// as it was.
bool SetData(const uint8_t* block, size_t size, ScriptVarTable& table);
}  // namespace Script
