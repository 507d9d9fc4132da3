// Fuzzes the battle and guild tables as their readers leave the rows: the first byte chooses a
// table, the rest is its file, read by that table's own reader (header check and the holds of its
// rows) into a table of the harness's own. No frame is played. Every float and double of every row
// the reader gives must then be finite: the game goes on to use them as they are.
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <span>
#include <string>

#include "core/log.h"
#include "core/path_table.h"
#include "gamedata/ability_tables.h"
#include "gamedata/action_tables.h"
#include "gamedata/field_voice_tables.h"
#include "gamedata/guild_tables.h"
#include "gamedata/item_tables.h"
#include "gamedata/race_tables.h"
#include "tests/fuzz/finite.h"
#include "tests/fuzz/game_file.h"

namespace {

using orvane::field_layout_t;
using orvane::field_type;

// Every float and double element of the row, named "<table>.<field>" when it is not finite.
void require_finite_row(const char* table, std::span<const field_layout_t> layout,
                        const void* row) {
  const auto* bytes = static_cast<const unsigned char*>(row);
  for (const field_layout_t& field : layout) {
    const std::string what = std::string(table) + "." + field.name;
    if (field.type == field_type::f32) {
      for (uint32_t at = 0; at + 4 <= field.size; at += 4) {
        float value;
        std::memcpy(&value, bytes + field.offset + at, 4);
        fuzz::require_finite(value, what.c_str());
      }
    } else if (field.type == field_type::f64) {
      for (uint32_t at = 0; at + 8 <= field.size; at += 8) {
        double value;
        std::memcpy(&value, bytes + field.offset + at, 8);
        fuzz::require_finite(value, what.c_str());
      }
    }
  }
}

// A table the harness reads: its file's name and form, its rows' layout, and its reader.
struct table_reader_t {
  const char* name;
  bool has_header;
  std::span<const field_layout_t> layout;
  void (*read)(const table_reader_t& table, const uint8_t* file, uint32_t size);
};

// A table read as the game reads it: "data\<name>.dat" through the table's loader.
template <typename Table>
void read_table(const table_reader_t& reader, const uint8_t* file, uint32_t size) {
  if (!fuzz::write_game_file(PathKey::kData, reader.name, file, size)) return;
  Table table(Table::loader(true, reader.name, reader.has_header));
  for (const auto& row : table) require_finite_row(reader.name, reader.layout, &row);
}

// A guild list read as the game reads it, from the file's bytes.
template <typename Record>
void read_guild_list(const table_reader_t& reader, const uint8_t* file, uint32_t size) {
  orvane::guild_list_t<Record> list{reader.name, {}};
  if (!orvane::take_guild_file(list, file, size)) return;
  for (const Record& row : list.rows) require_finite_row(reader.name, reader.layout, &row);
}

// The tables whose rows hold floats.
const table_reader_t kReaders[] = {
    {"btlRace", true, orvane::kRaceLayout, read_table<orvane::race_table_t>},
    {"btlEnemy", true, orvane::kEnemyLayout, read_table<orvane::enemy_table_t>},
    {"btlUnit", true, orvane::kUnitLayout, read_table<orvane::unit_table_t>},
    {"btlDrop", true, orvane::kDropLayout, read_table<orvane::drop_table_t>},
    {"btlAction", true, orvane::kActionLayout, read_table<orvane::action_table_t>},
    {"btlWeapon", true, orvane::kWeaponLayout, read_table<orvane::weapon_table_t>},
    {"item", false, orvane::kItemLayout, read_table<orvane::item_table_t>},
    {"btlAvail", true, orvane::kAvailLayout, read_table<orvane::ability_table_t>},
    {"btlVoice", true, orvane::kVoiceLayout, read_table<orvane::voice_table_t>},
    {"gldFixture", false, orvane::kFixtureLayout, read_table<orvane::fixture_table_t>},
    {"gldObject", false, orvane::kGuildObjectLayout, read_guild_list<orvane::gldobjectinf_t>},
    {"gldEffect", false, orvane::kGuildEffectLayout, read_guild_list<orvane::gldeffectinf_t>},
    {"alchemy", false, orvane::kAlchemyLayout, read_guild_list<orvane::alchemyinf_t>},
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static const bool ready = [] {
    LogEnabled = 0;
    SetDataRoots("BrenlowWorks\\corvalis_plus", "BrenlowWorks\\corvalis");
    return true;
  }();
  (void)ready;
  if (size < 1 || size - 1 > UINT32_MAX) return 0;
  const table_reader_t& reader = kReaders[data[0] % std::size(kReaders)];
  reader.read(reader, data + 1, static_cast<uint32_t>(size - 1));
  return 0;
}
