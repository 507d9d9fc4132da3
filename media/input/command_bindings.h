// The global command table: for every command id, the keyboard keys, pad buttons and mouse buttons
// that make it up and how it repeats; the stored binding sets and the key and pad mapping tables.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include "platform/dinput/dinput.h"

namespace orvane::input {

// The devices in the order of a binding's code lists, and how many codes each has.
enum input_device : int { device_keyboard = 0, device_pad = 1, device_mouse = 2 };
int32_t device_code_count(input_device device);

struct input_binding_t {
  bool keep_held = false;  // a partial reset of an input state keeps the held state
  int32_t repeat_mode =
      0;  // 0 none, 1 the keyboard's delay and interval, 2 the state's own interval
  std::array<std::vector<int32_t>, 3> codes;  // by input_device
};

using command_table_t = std::map<int32_t, input_binding_t>;
using code_map_t = std::map<int32_t, std::vector<int32_t>>;

// The one command table.
extern command_table_t command_bindings;
// The binding of the id, inserted empty when missing.
input_binding_t& command_binding(int32_t id);

// With extra: commands 9, 10, 19 and 20; with main: 0-5, 7, 8 and the mouse commands 11-16 and 18,
// from the code maps where they hold codes and from the defaults where they do not. True.
bool build_command_table(bool main, bool extra, const code_map_t& mouse_map,
                         const code_map_t& keyboard_map, const code_map_t& pad_map);
bool build_default_bindings(bool main, bool extra);
void rebuild_default_bindings(bool main, bool extra);

// Binding sets: seven codes for one device, one per slot (attack, skill, magic, item, next slot,
// previous slot, pause); a negative code is no input.
inline constexpr size_t kBindingSlots = 7;
using binding_set_t = std::array<int32_t, kBindingSlots>;
using default_filler_t = void (*)(int32_t* codes);
void fill_mouse_defaults(int32_t* codes);
void fill_keyboard_defaults(int32_t* codes);
void fill_pad_defaults(int32_t* codes);
// The command a slot binds.
int32_t binding_slot_command(size_t slot);

// Fills the defaults, then the stored set of that name in section "config" over them. True when a
// stored document holding a non-empty array was found. Elements that are not finite numbers, and
// codes past the device's range, keep their default; a negative code is no input.
bool load_input_bindings(const char* set_name, int32_t* codes, default_filler_t fill_defaults,
                         input_device device);
// `load_input_bindings` of the set "mouse", "keyboard" or the pad's, over that device's defaults.
bool load_mouse_bindings(int32_t* codes);
bool load_keyboard_bindings(int32_t* codes);
bool load_pad_bindings(int32_t* codes);
// Writes the set as a value document under section "config"; false when it could not be written,
// which is not reported.
bool save_input_binding_set(const char* set_name, const int32_t* codes);
// The bytes save_input_binding_set writes.
std::vector<unsigned char> binding_set_document(const int32_t* codes);
// "pad_" and the pad's identifier in registry text form; empty without a pad. Taken once per run.
const std::string& pad_binding_set_name();
// What a battle does at its start: the table rebuilt from the three stored sets.
void build_battle_bindings();

}  // namespace orvane::input

// The twelve-slot key and pad mapping tables, from section "custom" when present.
int32_t GetKeyMapping(int slot);
int32_t GetPadMapping(int slot);
// An identifier in registry text form ("{XXXXXXXX-XXXX-XXXX-XXXX-XXXXXXXXXXXX}", upper-case) into a
// buffer of at least 1024 bytes; empty for no identifier. False when the buffer is too small.
bool GuidToText(const GUID* guid, char* buffer, size_t size);
// Forgets the kept mapping tables and the pad set name (a new run in tests).
void ResetInputMappingsForTest();
