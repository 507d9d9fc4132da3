// Fuzzes the numbers of the sample's battle and guild tables: each input is a list of changes (a
// table, a row, a numeric field or array element, four bytes of value) applied to the rows as the
// sample's files gave them; then a battle on the sample's first stage runs its frames and the guild
// hall builds the studio, places every guild object and runs its frames. The harness stops at a
// crash, a sanitizer report, or a run past libFuzzer's -timeout and -rss_limit_mb.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <exception>
#include <span>
#include <vector>

#include "battle/install_battle_services.h"
#include "battle/mode/battle_system.h"
#include "battle/units/install_battle_units.h"
#include "core/canvas.h"
#include "core/log.h"
#include "core/pack.h"
#include "core/path_table.h"
#include "core/process.h"
#include "core/random.h"
#include "gamedata/action_tables.h"
#include "gamedata/guild_tables.h"
#include "gamedata/item_tables.h"
#include "gamedata/player/user.h"
#include "gamedata/race_tables.h"
#include "guild/guild_process.h"
#include "guild/object_factory.h"
#include "platform/fs/paths.h"
#include "script/script_vars.h"
#include "tests/media/test_device.h"

namespace {

using orvane::field_layout_t;
using orvane::field_type;

constexpr int kBattleFrames = 120;
constexpr int kGuildFrames = 60;
constexpr double kFrame = 1.0 / 60;

// The rows of one table as memory the harness may change, and the sample's bytes to go back to.
struct table_rows_t {
  unsigned char* rows;
  size_t count;
  size_t record_size;
  std::span<const field_layout_t> layout;
  std::vector<unsigned char> sample;
  void (*reread)(unsigned char* row);  // what the table's reader does to a row read, if anything
};

template <typename Table>
table_rows_t rows_of(Table& table, std::span<const field_layout_t> layout,
                     void (*reread)(unsigned char*) = nullptr) {
  using Record = std::remove_cvref_t<decltype(*table.begin())>;
  auto* rows = reinterpret_cast<unsigned char*>(const_cast<Record*>(table.begin()));
  const size_t bytes = table.size() * sizeof(Record);
  return {rows, table.size(), sizeof(Record), layout, {rows, rows + bytes}, reread};
}

template <typename Record>
table_rows_t rows_of(std::vector<Record>& rows, std::span<const field_layout_t> layout) {
  auto* bytes = reinterpret_cast<unsigned char*>(rows.data());
  return {
      bytes,  rows.size(), sizeof(Record), layout, {bytes, bytes + rows.size() * sizeof(Record)},
      nullptr};
}

size_t element_size(field_type type) {
  switch (type) {
    case field_type::i8:
    case field_type::u8: return 1;
    case field_type::i16:
    case field_type::u16: return 2;
    case field_type::i32:
    case field_type::u32:
    case field_type::f32: return 4;
    case field_type::i64:
    case field_type::u64:
    case field_type::f64: return 8;
    default: return 0;  // texts and item keys are not numbers to fuzz
  }
}

// Four bytes of input as a value of the field's type: floats keep their bit pattern, so that NaN,
// infinities and huge values come as easily as small ones.
void write_value(unsigned char* at, field_type type, uint32_t bits) {
  float f;
  std::memcpy(&f, &bits, 4);
  const double d = f;
  const int64_t wide = static_cast<int32_t>(bits);
  switch (element_size(type)) {
    case 8:
      if (type == field_type::f64)
        std::memcpy(at, &d, 8);
      else
        std::memcpy(at, &wide, 8);
      return;
    default: std::memcpy(at, &bits, element_size(type));  // little-endian: the low bytes
  }
}

// The byte offsets of every numeric element of a record.
std::vector<std::pair<uint32_t, field_type>> numeric_elements(
    std::span<const field_layout_t> layout) {
  std::vector<std::pair<uint32_t, field_type>> elements;
  for (const field_layout_t& field : layout) {
    const size_t size = element_size(field.type);
    if (size == 0) continue;
    for (uint32_t at = 0; at + size <= field.size; at += static_cast<uint32_t>(size))
      elements.emplace_back(field.offset + at, field.type);
  }
  return elements;
}

std::vector<table_rows_t>& tables() {
  static std::vector<table_rows_t> all;
  return all;
}

bool SetUpOnce() {
  LogEnabled = 0;
  if (media_test::CreateTestDevice(64, 36) != D3D_OK) std::abort();
  LetterboxRect = {0, 0, 64, 36};
  CanvasScale = 1.0;
  SetDataRoots("BrenlowWorks\\corvalis_plus", "BrenlowWorks\\corvalis");
  MountPacks(platform::ToGamePath(CORVALIS_SAMPLE_PACK).c_str());
  ThePack().JoinMergeThreads();
  orvane::reload_guild_tables();
  InstallBattleServices();
  InstallBattleUnitServices();
  SetScriptVar("PlayerID", 10);
  new CProcess("Script");  // the stack holds it
  // The run ends without the statics' teardown: the order of the device, the caches and the sprite
  // resources at exit is the program's own shutdown, not this harness's.
  std::atexit([] { std::_Exit(0); });
  tables().push_back(rows_of(orvane::unit_table, orvane::kUnitLayout));
  tables().push_back(rows_of(orvane::action_table, orvane::kActionLayout));
  tables().push_back(rows_of(orvane::item_table, orvane::kItemLayout, [](unsigned char* row) {
    orvane::hold_row(*reinterpret_cast<orvane::iteminf_t*>(row), "item");
  }));
  tables().push_back(rows_of(orvane::guild_objects.rows, orvane::kGuildObjectLayout));
  return true;
}

// Eight bytes a change: table, row (two bytes), element, value (four bytes).
void ApplyChanges(const uint8_t* data, size_t size) {
  for (table_rows_t& table : tables())
    std::memcpy(table.rows, table.sample.data(), table.sample.size());
  for (; size >= 8; data += 8, size -= 8) {
    table_rows_t& table = tables()[data[0] % tables().size()];
    if (table.count == 0) continue;
    const auto elements = numeric_elements(table.layout);
    if (elements.empty()) continue;
    const size_t row = (data[1] | data[2] << 8) % table.count;
    const auto& [offset, type] = elements[data[3] % elements.size()];
    uint32_t bits;
    std::memcpy(&bits, data + 4, 4);
    unsigned char* record = table.rows + row * table.record_size;
    write_value(record + offset, type, bits);
    if (table.reread != nullptr) table.reread(record);
  }
}

void RunBattle() {
  GetRandomState() = {123456789, 362436069, 521288629, 88675123};
  orvane::usual::clear_users();
  auto* battle = new orvane::battle::system_t("fuzz");
  try {
    battle->load_stage(1);
    if (!battle->fields.empty()) battle->change_field(battle->fields.begin()->first, 0, 1, 1);
    for (int frame = 0; frame < kBattleFrames; ++frame) battle->update_mode(kFrame);
  } catch (const std::exception&) {
  }
  delete battle;
}

void RunGuild() {
  using namespace pellix;
  if (!CreateGuildProcess()) return;
  CGuild* scene = GuildProcessSlot()->scene.get();
  if (scene->Build(10, 1, 1, false)) {
    for (const orvane::gldobjectinf_t& row : orvane::guild_objects.rows) {
      const std::shared_ptr<CObject> object = CreateObject(row.id);
      if (object != nullptr) object->SetPos(0, 0, 0);
    }
    BeginGuild();
    for (int frame = 0; frame < kGuildFrames; ++frame) scene->Update(kFrame);
  }
  GuildProcessSlot()->Release();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static const bool ready = SetUpOnce();
  (void)ready;
  ApplyChanges(data, size);
  RunBattle();
  RunGuild();
  return 0;
}
