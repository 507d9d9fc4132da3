// The command table: the default table, binding sets stored as value documents and read back with
// their mends, the battle's rebuild, and the key and pad mapping tables.
#include "media/input/command_bindings.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "core/settings_store.h"
#include "core/value.h"
#include "platform/dinput/dik_codes.h"
#include "platform/registry/registry.h"
#include "tests/media/input/input_fixture.h"

namespace {

using namespace orvane::input;
namespace j2b = orvane::j2b;
using codes_t = std::vector<int32_t>;

class CommandBindingsTest : public InputFixture {
 protected:
  void SetUp() override {
    InputFixture::SetUp();
    ResetInputMappingsForTest();
    Delete("config", "mouse");
    Delete("config", "keyboard");
    Delete("custom", "KeyCustom");
    // The table is global and tests rebuild it from stored sets, so it is put back to the
    // defaults, after the stored values are gone.
    rebuild_default_bindings(true, true);
  }
  void TearDown() override {
    ResetInputMappingsForTest();
    InputFixture::TearDown();
  }
  // Suites keep their settings between runs: every test starts without stored values.
  static void Delete(const char* section, const char* name) {
    HKEY key = nullptr;
    const std::string path = std::string("Software\\BrenlowWorks\\corvalis_plus\\") + section;
    if (RegOpenKeyExA(HKEY_CURRENT_USER, path.c_str(), 0, KEY_WRITE, &key) != ERROR_SUCCESS) return;
    RegDeleteValueA(key, name);
    RegCloseKey(key);
  }
  static void Store(const char* name, const j2b::array_t& elements) {
    j2b::array_t copy = elements;
    j2b::value_t value;
    value.take_array(copy);
    const std::vector<unsigned char> bytes = j2b::write_document(value);
    // In a helper a fatal assertion ends only Store; the calling test runs on, already marked as
    // failed.
    ASSERT_TRUE(RegWriteValue("config", name, REG_BINARY, bytes.data(),
                              static_cast<uint32_t>(bytes.size())));
  }
  static j2b::value_t Number(double number) {
    j2b::value_t value;
    value.set_number(number);
    return value;
  }
};

// One expected command. An empty list means no input on that device. Mode 0 doesn't repeat, mode 1
// uses the keyboard's delay and interval, mode 2 repeats every 0.2 s; `keep_held` marks a command
// that starts out held if its input is already down.
struct Row {
  int32_t id;
  codes_t keyboard, pad, mouse;
  int32_t mode;
  bool keep_held;
};

// Equal sizes plus a match for each distinct id prove that the table holds no extra command. The
// count is asserted first because at() throws on a missing id.
void ExpectTable(const std::vector<Row>& rows) {
  ASSERT_EQ(command_bindings.size(), rows.size());
  for (const Row& row : rows) {
    ASSERT_EQ(command_bindings.count(row.id), 1u) << row.id;
    const input_binding_t& binding = command_bindings.at(row.id);
    EXPECT_EQ(binding.codes[device_keyboard], row.keyboard) << row.id;
    EXPECT_EQ(binding.codes[device_pad], row.pad) << row.id;
    EXPECT_EQ(binding.codes[device_mouse], row.mouse) << row.id;
    EXPECT_EQ(binding.repeat_mode, row.mode) << row.id;
    EXPECT_EQ(binding.keep_held, row.keep_held) << row.id;
  }
}

// Commands may share an input: 0 and 1 have the same key and pad button and differ only in repeat
// mode, so one press fires both. Ids 6 and 17 are absent.
const std::vector<Row> kDefaultTable = {
    {0, {0x2C}, {0}, {}, 0, false},
    {1, {0x2C}, {0}, {}, 2, false},
    {2, {0x2D}, {1}, {}, 0, false},
    {3, {0x2E}, {2}, {}, 0, false},
    {4, {0x39}, {3}, {}, 0, false},
    {5, {0x01}, {8}, {}, 0, false},
    {7, {0x1E}, {4, 6}, {}, 1, false},
    {8, {0x20}, {5, 7}, {}, 1, false},
    {9, {0x1C, 0x9C}, {0, 3}, {}, 0, false},
    {10, {0x01, 0x0E}, {1, 2}, {}, 0, false},
    {11, {}, {}, {0}, 0, false},
    {12, {}, {}, {0}, 2, false},
    {13, {}, {}, {3}, 0, false},
    {14, {}, {}, {4}, 0, false},
    {15, {}, {}, {1}, 0, false},
    {16, {}, {}, {5}, 0, false},
    {18, {}, {}, {0}, 0, true},
    {19, {}, {}, {0}, 0, false},
    {20, {}, {}, {1}, 0, false},
};

TEST_F(CommandBindingsTest, DefaultTableAndTheBattleWithoutStoredSets) {
  ExpectTable(kDefaultTable);
  build_battle_bindings();
  ExpectTable(kDefaultTable);
}

TEST_F(CommandBindingsTest, DefaultKeyboardSetIsStoredAsItsDocumentAndReadBack) {
  binding_set_t defaults{};
  fill_keyboard_defaults(defaults.data());
  const std::vector<unsigned char> expected = {
      0x01, 0x05, 0x0B, 0x2C, 0, 0, 0, 0x0B, 0x2D, 0, 0, 0, 0x0B, 0x2E, 0, 0, 0, 0x0B, 0x39, 0,
      0,    0,    0x0B, 0x20, 0, 0, 0, 0x0B, 0x1E, 0, 0, 0, 0x0B, 0x01, 0, 0, 0, 0x06, 0x02};
  EXPECT_EQ(binding_set_document(defaults.data()), expected);
  const binding_set_t mouse = {1, 0, -1, 7, 2, -1, 5};
  // Two bytes open the document and each of the first two codes takes five, as in the bytes above,
  // so index 12 = 2 + 2 * 5 is where the third code, -1, begins.
  EXPECT_EQ(binding_set_document(mouse.data())[12], 0x0A);  // a negative code is a signed number
  EXPECT_TRUE(save_input_binding_set("mouse", mouse.data()));
  binding_set_t read{};
  EXPECT_TRUE(load_mouse_bindings(read.data()));
  EXPECT_EQ(read, mouse);
  EXPECT_EQ(RegValueSize("keyboard"), 0u);
  // `read` still holds the mouse set: with nothing stored the call returns false but fills in all
  // seven defaults over it.
  EXPECT_FALSE(load_keyboard_bindings(read.data()));
  EXPECT_EQ(read, defaults);
  EXPECT_FALSE(save_input_binding_set("bad\x01name", mouse.data()));
}

TEST_F(CommandBindingsTest, StoredElementsOverTheDefaults) {
  struct Case {
    const char* what;
    j2b::array_t elements;
    bool found;
    binding_set_t codes;
  };
  j2b::value_t text;
  text.set_string("x");
  const double nan = std::numeric_limits<double>::quiet_NaN(),
               inf = std::numeric_limits<double>::infinity();
  // Each stored element is judged by itself, and a slot whose element is missing or unusable keeps
  // its default. Fractions go toward zero, so -0.5 becomes 0 and -7.5 becomes -7. 256 is one past
  // the last key code and leaves 0x2C; -1e300 ends as -1, no input, while minus infinity keeps the
  // default. An empty array counts as nothing stored.
  const Case cases[] = {
      {"three numbers",
       {Number(0x10), Number(0x11), Number(0x12)},
       true,
       {0x10, 0x11, 0x12, 0x39, 0x20, 0x1E, 0x01}},
      {"a string",
       {Number(0x10), text, Number(0x12)},
       true,
       {0x10, 0x2D, 0x12, 0x39, 0x20, 0x1E, 0x01}},
      {"fractions truncate",
       {Number(3.9), Number(-0.5), Number(-7.5)},
       true,
       {3, 0, -7, 0x39, 0x20, 0x1E, 0x01}},
      {"beyond the keyboard",
       {Number(256), Number(1e300), Number(-1e300)},
       true,
       {0x2C, 0x2D, -1, 0x39, 0x20, 0x1E, 0x01}},
      {"not finite",
       {Number(nan), Number(inf), Number(-inf)},
       true,
       {0x2C, 0x2D, 0x2E, 0x39, 0x20, 0x1E, 0x01}},
      {"empty array", {}, false, {0x2C, 0x2D, 0x2E, 0x39, 0x20, 0x1E, 0x01}},
  };
  for (const Case& c : cases) {
    Store("keyboard", c.elements);
    binding_set_t codes{};
    EXPECT_EQ(
        load_input_bindings("keyboard", codes.data(), fill_keyboard_defaults, device_keyboard),
        c.found)
        << c.what;
    EXPECT_EQ(codes, c.codes) << c.what;
  }
  // Breaks off before the first number's bytes; an unreadable document counts as not stored.
  const unsigned char garbage[] = {0x01, 0x05, 0x0B};
  RegWriteValue("config", "keyboard", REG_BINARY, garbage, sizeof garbage);
  binding_set_t codes{};
  EXPECT_FALSE(
      load_input_bindings("keyboard", codes.data(), fill_keyboard_defaults, device_keyboard));
}

// A code past its device's buttons could index past the device's state: the slot keeps its default.
TEST_F(CommandBindingsTest, PadAndMouseCodesOutsideTheirDevicesKeepTheirDefaults) {
  // The mouse has codes 0 to 7: 7 is taken, 8 is refused and slot 1 keeps its default 3.
  Store("mouse", {Number(3), Number(8), Number(7)});
  binding_set_t codes{};
  ASSERT_TRUE(load_input_bindings("mouse", codes.data(), fill_mouse_defaults, device_mouse));
  EXPECT_EQ(codes, (binding_set_t{3, 3, 7, 1, -1, -1, 5}));
  // The pad's last code is 127. `codes` still holds the mouse set, and each slot is overwritten,
  // from the store or from the defaults.
  Store("pad_test", {Number(128), Number(127)});
  ASSERT_TRUE(load_input_bindings("pad_test", codes.data(), fill_pad_defaults, device_pad));
  EXPECT_EQ(codes, (binding_set_t{0, 127, 2, 3, 5, 4, 8}));
  build_battle_bindings();
  EXPECT_EQ(command_bindings.at(11).codes[device_mouse], codes_t{3});
  EXPECT_EQ(command_bindings.at(13).codes[device_mouse], codes_t{3})
      << "the stored 8 leaves the default 3";
  EXPECT_EQ(command_bindings.at(14).codes[device_mouse], codes_t{7});
}

TEST_F(CommandBindingsTest, StoredKeyboardSetWithoutAPadSetInTheBattle) {
  Store("keyboard", {Number(0x10), Number(0x11), Number(0x12), Number(0x13), Number(0x14),
                     Number(0x15), Number(-1)});
  build_battle_bindings();
  std::vector<Row> rows = kDefaultTable;
  for (Row& row : rows) {
    // Expected key by command id; -1 means none and -2 marks id 6, which has no row. Slot 0 serves
    // commands 0 and 1, and slots 4 and 5 cross over: 0x14 goes to command 8, 0x15 to command 7.
    const int32_t keys[] = {0x10, 0x10, 0x11, 0x12, 0x13, -1, -2, 0x15, 0x14};
    if (row.id > 8 || keys[row.id] == -2) continue;
    row.keyboard = keys[row.id] >= 0 ? codes_t{keys[row.id]} : codes_t{};
    // A stored keyboard set without a pad set takes the default pad buttons away from these
    // commands too.
    row.pad = {};
  }
  // Command 5's slot holds no input: neither map has a code, so the default comes back.
  rows[5].keyboard = {0x01};
  rows[5].pad = {8};
  ExpectTable(rows);
}

TEST_F(CommandBindingsTest, KeyMappingReadsKeyCustomOnceItExists) {
  for (int slot = 0; slot < 12; ++slot) EXPECT_EQ(GetKeyMapping(slot), 0);
  // Three stored numbers fill slots 0 to 2. Slot 11 is valid but not stored, slot 12 is past the
  // last; both give 0. The earlier reads found nothing, and that must not be remembered.
  const int32_t stored[3] = {0x2C, 0x2D, 0x1C};
  ASSERT_TRUE(RegWriteValue("custom", "KeyCustom", REG_BINARY, stored, sizeof stored));
  EXPECT_EQ(GetKeyMapping(0), 0x2C);
  EXPECT_EQ(GetKeyMapping(2), 0x1C);
  EXPECT_EQ(GetKeyMapping(11), 0);
  EXPECT_EQ(GetKeyMapping(12), 0);
}

TEST_F(CommandBindingsTest, PadMappingWithoutAPadAndTheGuidText) {
  for (int slot = 0; slot < 12; ++slot) EXPECT_EQ(GetPadMapping(slot), 0);
  EXPECT_EQ(pad_binding_set_name(), "");
  const GUID guid{0x0A1B2C3D, 0x4E5F, 0x0607, {0x89, 0xAB, 0xCD, 0xEF, 0x01, 0x23, 0x45, 0x67}};
  char text[1024];
  ASSERT_TRUE(GuidToText(&guid, text, sizeof text));
  EXPECT_STREQ(text, "{0A1B2C3D-4E5F-0607-89AB-CDEF01234567}");
  // A null identifier isn't an error: it succeeds with an empty text.
  ASSERT_TRUE(GuidToText(nullptr, text, sizeof text));
  EXPECT_STREQ(text, "");
}

TEST_F(CommandBindingsTest, PadMappingAndSetNameFollowThePadsIdentifier) {
  SDL_VirtualJoystickDesc desc{};
  desc.version = SDL_VIRTUAL_JOYSTICK_DESC_VERSION;
  desc.type = SDL_JOYSTICK_TYPE_GAMECONTROLLER;
  desc.naxes = SDL_CONTROLLER_AXIS_MAX;
  desc.nbuttons = SDL_CONTROLLER_BUTTON_MAX;
  const int index = SDL_JoystickAttachVirtualEx(&desc);
  ASSERT_GE(index, 0) << SDL_GetError();
  ASSERT_EQ(TheDIApplication->SetPadDevice(nullptr), S_OK);
  DIDEVICEINSTANCEA info{};
  info.dwSize = sizeof info;
  ASSERT_EQ(TheDIApplication->padDevice->GetDeviceInfo(&info), DI_OK);
  char guid[1024];
  ASSERT_TRUE(GuidToText(&info.guidInstance, guid, sizeof guid));
  // A pad without a stored mapping has defaults that differ by slot, unlike the plain 0 when there
  // is no pad.
  EXPECT_EQ(GetPadMapping(4), 0);
  EXPECT_EQ(GetPadMapping(0), -1);
  const int32_t stored[2] = {7, 9};
  ASSERT_TRUE(RegWriteValue("custom", guid, REG_BINARY, stored, sizeof stored));
  // The set's name depends on the pad's identifier, so SetUp can't clear it; a set left by an
  // earlier run would otherwise still count.
  Delete("config", pad_binding_set_name().c_str());
  EXPECT_EQ(GetPadMapping(1), 9);
  EXPECT_EQ(GetPadMapping(4), 0);
  EXPECT_EQ(pad_binding_set_name(), std::string("pad_") + guid);
  Store(pad_binding_set_name().c_str(), {Number(9), Number(200)});
  build_battle_bindings();
  EXPECT_EQ(command_bindings.at(0).codes[device_pad], codes_t{9});
  // The mirror of the keyboard-only case: with only a pad set stored, the default key goes.
  EXPECT_EQ(command_bindings.at(0).codes[device_keyboard], codes_t{});
  // 200 is past the pad's buttons: the slot keeps its default button, like the slots not stored.
  EXPECT_EQ(command_bindings.at(2).codes[device_pad], codes_t{1});
  EXPECT_EQ(command_bindings.at(2).codes[device_keyboard], codes_t{});
  Delete("custom", guid);
  DIApplication::Destroy();
  SDL_JoystickDetachVirtual(index);
}

}  // namespace
