// The script variable table and its "SCR " block: header of magic, version and total size, then
// each entry as its name, a 0 byte and the slot's eight bytes, in ascending name order.
#include "script/script_vars.h"

#include <cstring>

#include "core/version.h"
#include "platform/fs/little_endian.h"

namespace {

// Overwrites four bytes that must already exist, low byte first whatever the machine's byte order:
// kScriptVarMagic 0x20524353 lands as 53 43 52 20, the text "SCR ".
void PutWord(std::vector<uint8_t>& buffer, size_t at, uint32_t value) {
  for (int i = 0; i < 4; ++i) buffer[at + i] = static_cast<uint8_t>(value >> (8 * i));
}

void AppendWord(std::vector<uint8_t>& buffer, uint32_t value) {
  const size_t at = buffer.size();
  buffer.resize(at + 4);
  PutWord(buffer, at, value);
}

// Finds the slot or creates it zeroed. The search comes first so that a key string is allocated
// only for a new name. The name must not be null; SetScriptVarPair tests that before calling.
ScriptVarSlot& SlotOf(const char* name) {
  ScriptVarTable& table = ScriptVariables();
  auto it = table.find(std::string_view(name));
  if (it == table.end()) it = table.emplace(name, ScriptVarSlot{}).first;
  return it->second;
}

// Lookup for the readers: it never inserts, so asking for an unknown name does not add it to the
// next saved block.
const ScriptVarSlot* FindSlot(const char* name) {
  if (name == nullptr) return nullptr;
  const ScriptVarTable& table = ScriptVariables();
  const auto it = table.find(std::string_view(name));
  return it == table.end() ? nullptr : &it->second;
}

}  // namespace

ScriptVarTable& ScriptVariables() {
  static ScriptVarTable table;
  return table;
}

// Reads the low word alone, so a variable last set as the double 1.0 (bits 0x3FF0000000000000)
// reads as 0 here, the same as a missing one.
int32_t GetScriptVar(const char* name) {
  const ScriptVarSlot* slot = FindSlot(name);
  return slot ? static_cast<int32_t>(slot->low) : 0;
}

double GetScriptVarF(const char* name) {
  const ScriptVarSlot* slot = FindSlot(name);
  if (slot == nullptr) return 0.0;
  // The high word is widened before the shift, because shifting a 32-bit value by 32 is undefined.
  const uint64_t bits = slot->low | static_cast<uint64_t>(slot->high) << 32;
  double value;
  std::memcpy(&value, &bits, sizeof value);
  return value;
}

// The high word is written as 0, so nothing of an earlier double stays in the slot.
void SetScriptVar(const char* name, int32_t value) {
  SetScriptVarPair(name, static_cast<uint32_t>(value), 0);
}

void SetScriptVarF(const char* name, double value) {
  uint64_t bits;
  std::memcpy(&bits, &value, sizeof bits);
  SetScriptVarPair(name, static_cast<uint32_t>(bits), static_cast<uint32_t>(bits >> 32));
}

void SetScriptVarPair(const char* name, uint32_t low, uint32_t high) {
  if (name == nullptr) return;
  ScriptVarSlot& slot = SlotOf(name);
  slot.low = low;
  slot.high = high;
}

bool HasScriptVar(const char* name) { return FindSlot(name) != nullptr; }

void ClearScriptVars() { ScriptVariables().clear(); }

uint32_t ProductVersionWord() {
  static const uint32_t word = [] {
    const VS_FIXEDFILEINFO* info = GetProgramFileInfo();
    if (info == nullptr) return 0u;
    const uint32_t major = info->dwProductVersionMS >> 16;
    const uint32_t minor = info->dwProductVersionMS & 0xFFFF;
    const uint32_t third = info->dwProductVersionLS >> 16;
    // Version 1.2.3 gives 0x01020003. Major and minor keep only their low 8 bits, so 256 would
    // become 0.
    return (major & 0xFF) << 24 | (minor & 0xFF) << 16 | (third & 0xFFFF);
  }();
  return word;
}

bool SaveScriptVars(std::vector<uint8_t>& buffer) {
  // Set before the loop, since the version is saved as an ordinary entry of the table.
  SetScriptVar("ProductVersion", static_cast<int32_t>(ProductVersionWord()));
  const size_t start = buffer.size();
  AppendWord(buffer, kScriptVarMagic);
  AppendWord(buffer, 1);
  // Holds the place of the total size, which is known only after the loop and patched in at start
  // + 8. An offset is kept rather than a pointer because the growing buffer may move.
  AppendWord(buffer, kScriptVarHeaderSize);
  uint32_t size = kScriptVarHeaderSize;
  for (const auto& [name, slot] : ScriptVariables()) {
    buffer.insert(buffer.end(), name.begin(), name.end());
    buffer.push_back(0);
    AppendWord(buffer, slot.low);
    AppendWord(buffer, slot.high);
    // Nine is the 0 byte plus the two slot words, so a variable named "abc" adds 12 bytes.
    size += static_cast<uint32_t>(name.size()) + 9;
  }
  PutWord(buffer, start, kScriptVarMagic);
  PutWord(buffer, start + 4, 1);
  PutWord(buffer, start + 8, size);
  return true;
}

namespace Script {

// The block is parsed into a table of its own and swapped in only when it is whole, so a corrupt
// block never wipes the variables; the size field is trusted only as far as the bytes go.
bool SetData(const uint8_t* block, size_t size, ScriptVarTable& table) {
  if (block == nullptr || size < kScriptVarHeaderSize) return false;
  if (LittleEndianWord(block) != kScriptVarMagic) return false;
  const uint32_t total = LittleEndianWord(block + 8);
  if (total < kScriptVarHeaderSize || total > size) return false;
  ScriptVarTable parsed;
  size_t at = kScriptVarHeaderSize;
  // `at` never passes `total`, so the unsigned subtractions below cannot wrap.
  while (at < total) {
    const void* nul = std::memchr(block + at, 0, total - at);
    if (nul == nullptr) return false;
    const size_t nameLength = static_cast<const uint8_t*>(nul) - (block + at);
    if (total - at < nameLength + 9) return false;
    const uint8_t* slot = block + at + nameLength + 1;
    // emplace keeps the first entry when a name occurs twice in the block.
    parsed.emplace(std::string(reinterpret_cast<const char*>(block + at), nameLength),
                   ScriptVarSlot{LittleEndianWord(slot), LittleEndianWord(slot + 4)});
    at += nameLength + 9;
  }
  table.swap(parsed);
  return true;
}

}  // namespace Script
