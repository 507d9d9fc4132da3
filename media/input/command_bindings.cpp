// The command table and its defaults, the stored binding sets and the key and pad mapping tables.
#include "media/input/command_bindings.h"

#include <cmath>
#include <cstdio>
#include <optional>

#include "core/settings_store.h"
#include "core/value.h"
#include "media/input/input.h"
#include "platform/dinput/dik_codes.h"
#include "platform/registry/registry.h"

namespace orvane::input {

// Turns stored or default key, pad and mouse codes into the table of inputs that make up each
// command. A stored set is seven slot codes; code_map_of turns slots into command ids, and
// build_command_table fills the bindings from those maps or from built-in fallbacks. The pad set's
// name and the two mapping tables are kept between calls. command_bindings has to stay above
// kDefaultsBuilt: objects in one source file are initialised in order, and that initialiser
// already writes to the table.
command_table_t command_bindings;

namespace {

// The table holds the defaults from the start of the run.
const bool kDefaultsBuilt = (rebuild_default_bindings(true, true), true);

// Indexed by slot. The ids are not ascending: slot 4 is command 8, slot 5 command 7 and slot 6
// command 5, and the default code lists below follow the same order.
constexpr int32_t kSlotCommands[kBindingSlots] = {0, 2, 3, 4, 8, 7, 5};
constexpr size_t kMappingSlots = 12;
constexpr uint32_t kMappingBytes = kMappingSlots * sizeof(int32_t);

using codes_t = std::vector<int32_t>;

// At most the first two codes the map holds for the key.
codes_t first_two(const code_map_t& map, int32_t key) {
  const auto found = map.find(key);
  if (found == map.end()) return {};
  const codes_t& codes = found->second;
  return codes_t(codes.begin(),
                 codes.begin() + static_cast<std::ptrdiff_t>(std::min<size_t>(codes.size(), 2)));
}

input_binding_t make_binding(int32_t mode, codes_t keyboard, codes_t pad, codes_t mouse) {
  input_binding_t binding;
  binding.repeat_mode = mode;
  binding.codes[device_keyboard] = std::move(keyboard);
  binding.codes[device_pad] = std::move(pad);
  binding.codes[device_mouse] = std::move(mouse);
  return binding;
}

// Keyboard and pad codes from map key `key`; the defaults only when neither map has codes for it.
void from_maps(int32_t id, int32_t key, int32_t mode, const codes_t& keyboard_default,
               const codes_t& pad_default, const code_map_t& keyboard_map,
               const code_map_t& pad_map) {
  codes_t keyboard = first_two(keyboard_map, key);
  codes_t pad = first_two(pad_map, key);
  // A code on one device switches off both defaults: for key 2, keyboard code 45 and no pad code
  // give a binding without pad buttons, while no code on either gives DIK_X and button 1.
  if (keyboard.empty() && pad.empty()) {
    keyboard = keyboard_default;
    pad = pad_default;
  }
  command_binding(id) = make_binding(mode, std::move(keyboard), std::move(pad), {});
}

void from_mouse_map(int32_t id, int32_t key, int32_t mouse_default, const code_map_t& mouse_map) {
  codes_t mouse = first_two(mouse_map, key);
  if (mouse.empty()) mouse = {mouse_default};
  command_binding(id) = make_binding(0, {}, {}, std::move(mouse));
}

void build_extra() {
  command_binding(9) = make_binding(0, {DIK_RETURN, DIK_NUMPADENTER}, {0, 3}, {});
  command_binding(10) = make_binding(0, {DIK_ESCAPE, DIK_BACK}, {1, 2}, {});
  command_binding(19) = make_binding(0, {}, {}, {0});
  command_binding(20) = make_binding(0, {}, {}, {1});
}

void build_main(const code_map_t& mouse_map, const code_map_t& keyboard_map,
                const code_map_t& pad_map) {
  from_maps(0, 0, 0, {DIK_Z}, {0}, keyboard_map, pad_map);
  // Commands 1, 12 and 18 copy a finished binding, so they must come after the call that builds
  // it. Inserting the new id does not disturb the source, because std::map keeps references valid
  // on insertion.
  command_binding(1) = command_binding(0);
  command_binding(1).repeat_mode = 2;
  from_maps(2, 2, 0, {DIK_X}, {1}, keyboard_map, pad_map);
  from_maps(3, 3, 0, {DIK_C}, {2}, keyboard_map, pad_map);
  from_maps(4, 4, 0, {DIK_SPACE}, {3}, keyboard_map, pad_map);
  from_maps(5, 5, 0, {DIK_ESCAPE}, {8}, keyboard_map, pad_map);
  from_maps(7, 7, 1, {DIK_A}, {4, 6}, keyboard_map, pad_map);
  from_maps(8, 8, 1, {DIK_D}, {5, 7}, keyboard_map, pad_map);
  from_mouse_map(11, 0, 0, mouse_map);
  command_binding(12) = command_binding(11);
  command_binding(12).repeat_mode = 2;
  command_binding(18) = command_binding(11);
  command_binding(18).keep_held = true;
  // The second argument is a slot's command, not the id being built: command 13 takes the mouse
  // code stored for command 2. Mouse codes in slots 4 and 5 land under keys 8 and 7, which no call
  // here reads.
  from_mouse_map(13, 2, 3, mouse_map);
  from_mouse_map(14, 3, 4, mouse_map);
  from_mouse_map(15, 4, 1, mouse_map);
  from_mouse_map(16, 5, 5, mouse_map);
}

// A stored element as a code: nothing for what is not a finite number or lies past the device's
// codes, which could otherwise index past its state (the slot keeps its default); a negative
// number is no input.
std::optional<int32_t> stored_code(const j2b::value_t& element, input_device device) {
  const double* number = element.get_number();
  if (number == nullptr || !std::isfinite(*number)) return std::nullopt;
  // Truncation comes before the tests: 127.9 becomes pad button 127, 128.0 is refused, and -0.5
  // becomes negative zero, which is not below 0 and gives code 0.
  const double code = std::trunc(*number);
  // Casting a double outside the int32_t range is undefined, so a value such as -3e9 becomes -1
  // instead.
  if (code < 0) return code >= -2147483648.0 ? static_cast<int32_t>(code) : -1;
  if (code >= device_code_count(device)) return std::nullopt;
  return static_cast<int32_t>(code);
}

code_map_t code_map_of(const binding_set_t& codes) {
  code_map_t map;
  for (size_t slot = 0; slot < kBindingSlots; ++slot) {
    // Each slot has its own command, so a stored set yields at most one code per command; the
    // two-button lists {4, 6} and {5, 7} come from the defaults alone.
    if (codes[slot] >= 0) map[kSlotCommands[slot]].push_back(codes[slot]);
  }
  return map;
}

// The codes a stored set binds; nothing when the set is not stored.
code_map_t load_code_map(bool (*load_set)(int32_t* codes)) {
  binding_set_t codes{};
  // The defaults that load_set filled in are dropped here; an empty map lets the builders use
  // their own.
  if (!load_set(codes.data())) return {};
  return code_map_of(codes);
}

struct kept_mapping {
  std::array<int32_t, kMappingSlots> codes{};
  bool kept = false;
};
kept_mapping key_mapping;
kept_mapping pad_mapping;
// No value means not asked yet; an empty string means asked without getting an identifier.
std::optional<std::string> pad_set_name;

constexpr std::array<int32_t, kMappingSlots> kBuiltInPadMapping = {-1, -1, -1, -1, 0,  1,
                                                                   2,  3,  4,  -1, -1, -1};

bool read_mapping(const char* name, kept_mapping& mapping) {
  return RegReadValue("custom", name, mapping.codes.data(), kMappingBytes);
}

// The identifier of the pad's instance; false without a pad or when it cannot be read.
bool pad_instance_guid(GUID* guid, bool* no_pad) {
  *no_pad = TheDIApplication == nullptr || TheDIApplication->padDevice == nullptr;
  if (*no_pad) return false;
  DIDEVICEINSTANCEA info{};
  info.dwSize = sizeof info;
  if (FAILED(TheDIApplication->padDevice->GetDeviceInfo(&info))) return false;
  *guid = info.guidInstance;
  return true;
}

}  // namespace

int32_t device_code_count(input_device device) {
  switch (device) {
    case device_keyboard: return 256;
    case device_pad: return 128;
    default: return 8;
  }
}

input_binding_t& command_binding(int32_t id) { return command_bindings[id]; }

bool build_command_table(bool main, bool extra, const code_map_t& mouse_map,
                         const code_map_t& keyboard_map, const code_map_t& pad_map) {
  if (extra) build_extra();
  if (main) build_main(mouse_map, keyboard_map, pad_map);
  return true;
}

bool build_default_bindings(bool main, bool extra) {
  // These maps repeat the fallbacks inside build_main, so empty maps would give the same table. A
  // new default has to be entered in both places and in the slot lists below.
  const code_map_t mouse_map = {{0, {0}}, {2, {3}}, {3, {4}}, {4, {1}}, {5, {5}}};
  const code_map_t keyboard_map = {{0, {DIK_Z}},      {2, {DIK_X}}, {3, {DIK_C}}, {4, {DIK_SPACE}},
                                   {5, {DIK_ESCAPE}}, {7, {DIK_A}}, {8, {DIK_D}}};
  const code_map_t pad_map = {{0, {0}}, {2, {1}},    {3, {2}},   {4, {3}},
                              {5, {8}}, {7, {4, 6}}, {8, {5, 7}}};
  return build_command_table(main, extra, mouse_map, keyboard_map, pad_map);
}

void rebuild_default_bindings(bool main, bool extra) {
  // Clearing removes commands that this call does not build and ends the references handed out
  // earlier by command_binding.
  command_bindings.clear();
  build_default_bindings(main, extra);
}

void fill_mouse_defaults(int32_t* codes) {
  const binding_set_t defaults = {0, 3, 4, 1, -1, -1, 5};
  std::copy(defaults.begin(), defaults.end(), codes);
}

void fill_keyboard_defaults(int32_t* codes) {
  const binding_set_t defaults = {DIK_Z, DIK_X, DIK_C, DIK_SPACE, DIK_D, DIK_A, DIK_ESCAPE};
  std::copy(defaults.begin(), defaults.end(), codes);
}

void fill_pad_defaults(int32_t* codes) {
  const binding_set_t defaults = {0, 1, 2, 3, 5, 4, 8};
  std::copy(defaults.begin(), defaults.end(), codes);
}

int32_t binding_slot_command(size_t slot) {
  return slot < kBindingSlots ? kSlotCommands[slot] : -1;
}

bool load_input_bindings(const char* set_name, int32_t* codes, default_filler_t fill_defaults,
                         input_device device) {
  // Filled first, so codes is usable after each early return; false says only that no stored set
  // was applied.
  fill_defaults(codes);
  if (set_name == nullptr || *set_name == '\0') return false;
  const uint32_t size = RegValueSize(set_name);
  if (size == 0) return false;
  std::vector<unsigned char> bytes(size);
  uint32_t read = 0;
  if (!RegReadValue("config", set_name, bytes.data(), size, &read)) return false;
  const j2b::value_t document = j2b::parse_document(bytes.data(), read);
  const j2b::array_t* elements = document.get_array();
  if (elements == nullptr || elements->empty()) return false;
  // A shorter array leaves the remaining defaults in place, and a longer one is cut at seven
  // slots.
  const size_t count = std::min(elements->size(), kBindingSlots);
  for (size_t slot = 0; slot < count; ++slot) {
    if (const auto code = stored_code((*elements)[slot], device)) codes[slot] = *code;
  }
  return true;
}

std::vector<unsigned char> binding_set_document(const int32_t* codes) {
  j2b::array_t elements(kBindingSlots);
  // Unbound slots are written too, because position alone tells the loader which slot a code
  // belongs to.
  for (size_t slot = 0; slot < kBindingSlots; ++slot) elements[slot].set_int(codes[slot]);
  j2b::value_t set;
  set.take_array(elements);
  return j2b::write_document(set);
}

bool load_mouse_bindings(int32_t* codes) {
  return load_input_bindings("mouse", codes, fill_mouse_defaults, device_mouse);
}

bool load_keyboard_bindings(int32_t* codes) {
  return load_input_bindings("keyboard", codes, fill_keyboard_defaults, device_keyboard);
}

bool load_pad_bindings(int32_t* codes) {
  return load_input_bindings(pad_binding_set_name().c_str(), codes, fill_pad_defaults, device_pad);
}

bool save_input_binding_set(const char* set_name, const int32_t* codes) {
  const std::vector<unsigned char> bytes = binding_set_document(codes);
  return RegWriteValue("config", set_name, REG_BINARY, bytes.data(),
                       static_cast<uint32_t>(bytes.size()));
}

const std::string& pad_binding_set_name() {
  if (pad_set_name) return *pad_set_name;
  // The empty name is stored before the pad is asked, so a failure is remembered as well and a pad
  // attached later does not change it. load_input_bindings answers false for an empty name and
  // leaves the pad defaults.
  pad_set_name.emplace();
  GUID guid{};
  bool no_pad = false;
  char text[1024];
  if (pad_instance_guid(&guid, &no_pad) && GuidToText(&guid, text, sizeof text))
    *pad_set_name = "pad_" + std::string(text);
  return *pad_set_name;
}

void build_battle_bindings() {
  const code_map_t mouse_map = load_code_map(load_mouse_bindings);
  const code_map_t keyboard_map = load_code_map(load_keyboard_bindings);
  const code_map_t pad_map = load_code_map(load_pad_bindings);
  command_bindings.clear();
  build_command_table(true, true, mouse_map, keyboard_map, pad_map);
}

}  // namespace orvane::input

int32_t GetKeyMapping(int slot) {
  using orvane::input::key_mapping;
  if (slot < 0 || slot >= static_cast<int>(orvane::input::kMappingSlots)) return 0;
  // A failed read leaves kept false, so the call answers 0 and the registry is asked again next
  // time.
  if (!key_mapping.kept) key_mapping.kept = orvane::input::read_mapping("KeyCustom", key_mapping);
  return key_mapping.kept ? key_mapping.codes[slot] : 0;
}

int32_t GetPadMapping(int slot) {
  using orvane::input::pad_mapping;
  if (slot < 0 || slot >= static_cast<int>(orvane::input::kMappingSlots)) return 0;
  if (pad_mapping.kept) return pad_mapping.codes[slot];
  GUID guid{};
  bool no_pad = false;
  if (!orvane::input::pad_instance_guid(&guid, &no_pad)) {
    // Without a pad the next call tries again; a pad that is present but cannot be described
    // settles the table as it stands.
    if (!no_pad) pad_mapping.kept = true;
    return pad_mapping.codes[slot];
  }
  char name[1024];
  if (!GuidToText(&guid, name, sizeof name)) {
    pad_mapping.kept = true;
    return pad_mapping.codes[slot];
  }
  // Without a stored table the built-in one answers, slot 5 giving 1 for example, and the read is
  // tried again at the next call.
  pad_mapping.kept = orvane::input::read_mapping(name, pad_mapping);
  return pad_mapping.kept ? pad_mapping.codes[slot] : orvane::input::kBuiltInPadMapping[slot];
}

bool GuidToText(const GUID* guid, char* buffer, size_t size) {
  if (buffer == nullptr || size == 0) return false;
  buffer[0] = '\0';
  if (guid == nullptr) return true;
  const int written =
      std::snprintf(buffer, size, "{%08X-%04X-%04X-%02X%02X-%02X%02X%02X%02X%02X%02X}", guid->Data1,
                    guid->Data2, guid->Data3, guid->Data4[0], guid->Data4[1], guid->Data4[2],
                    guid->Data4[3], guid->Data4[4], guid->Data4[5], guid->Data4[6], guid->Data4[7]);
  // snprintf returns the length it needed, 38 characters here, so a buffer under 39 bytes gives
  // false and holds cut-off text.
  return written > 0 && static_cast<size_t>(written) < size;
}

void ResetInputMappingsForTest() {
  orvane::input::key_mapping = {};
  orvane::input::pad_mapping = {};
  orvane::input::pad_set_name.reset();
}
