// Every table kind the game reads holds its rows' numbers as the table is read: the list of kinds
// the readers note, every float of every kind's row at +inf read back finite, and the counts,
// sizes and ranks that once asked for gigabytes or minutes held with one log line.
#include <gtest/gtest.h>

#include <algorithm>
#include <climits>
#include <cmath>
#include <cstring>
#include <functional>
#include <set>
#include <span>
#include <string>
#include <vector>

#include "gamedata/ability_tables.h"
#include "gamedata/action_tables.h"
#include "gamedata/field_voice_tables.h"
#include "gamedata/guild_tables.h"
#include "gamedata/item_tables.h"
#include "gamedata/quest_title_tables.h"
#include "gamedata/race_tables.h"
#include "gamedata/table_kinds.h"
#include "tests/gamedata/table_files.h"

namespace gamedata_test {
namespace {

using namespace orvane;

TEST(TableKindsTest, EveryTableKindTheGameReadsHoldsItsRows) {
  // Named, so that a build of static libraries links the game's tables and the guild lists.
  ASSERT_NE(race_table.pending_loaders().size() + std::string(guild_harvests.file).size(), 0u);
  std::set<std::string> files;
  for (const table_kind_t& kind : table_kinds()) {
    files.insert(kind.file);
    EXPECT_TRUE(kind.holds_rows) << kind.file << " has no hold_row for its rows";
  }
  for (const char* file :
       {"item",       "icon",         "btlRecipe", "gldFixture",    "btlRace",     "btlWeapon",
        "btlDecor",   "btlItem",      "btlPlayer", "btlAction",     "btlAction2p", "btlAction2e",
        "btlAvail",   "btlImage",     "btlQuest",  "btlQuestItem",  "btlDrop",     "btlOracle",
        "btlTitle",   "btlSeparator", "btlEnemy",  "btlUnit",       "btlMap",      "btlBound",
        "btlVoice",   "gldObject",    "gldMap",    "gldAreaChange", "gldEffect",   "alchemy",
        "gldHarvest", "btlSkin"})
    EXPECT_TRUE(files.contains(file)) << file << " is not noted as a table kind";
}

// The first row of a file read through a table of the kind, as bytes; empty when none was read.
template <typename Table>
std::vector<unsigned char> FirstRow(const char* file, bool has_header) {
  Table table(Table::loader(true, file, has_header));
  if (table.size() == 0) return {};
  const auto* row = reinterpret_cast<const unsigned char*>(table.begin());
  return {row, row + sizeof(*table.begin())};
}

template <typename Record>
std::vector<unsigned char> FirstGuildRow(const std::string& bytes) {
  guild_list_t<Record> list{"gldTest"};
  take_guild_file(list, reinterpret_cast<const unsigned char*>(bytes.data()),
                  static_cast<uint32_t>(bytes.size()));
  if (list.rows.empty()) return {};
  const auto* row = reinterpret_cast<const unsigned char*>(list.rows.data());
  return {row, row + sizeof(Record)};
}

// One guild row as its list reads it.
template <typename Record>
Record ReadAsGuildRow(const Record& row) {
  const std::vector<unsigned char> read = FirstGuildRow<Record>(Bytes(std::vector{row}));
  Record held{};
  if (read.size() == sizeof held) std::memcpy(&held, read.data(), sizeof held);
  return held;
}

struct KindCase {
  const char* what;
  std::span<const field_layout_t> layout;
  size_t size;
  int32_t type;  // the first word, where it decides the row's reading
  std::function<std::vector<unsigned char>(const std::string& row)> read;
};

class RowHoldsTest : public TableFileHarness {
 protected:
  // A table kind read from a test file of one row.
  template <typename Table>
  std::function<std::vector<unsigned char>(const std::string&)> ReadVia(const char* file,
                                                                        bool header) {
    return [this, file, header](const std::string& row) {
      WriteTable(file, header ? Fld1(static_cast<uint32_t>(row.size()), 1, row) : row);
      return FirstRow<Table>(file, header);
    };
  }
};

template <typename Number>
void SetAll(unsigned char* at, size_t bytes, Number value) {
  for (size_t i = 0; i + sizeof value <= bytes; i += sizeof value)
    std::memcpy(at + i, &value, sizeof value);
}

template <typename Number>
bool AllFinite(const unsigned char* at, size_t bytes) {
  for (size_t i = 0; i + sizeof(Number) <= bytes; i += sizeof(Number)) {
    Number value;
    std::memcpy(&value, at + i, sizeof value);
    if (!std::isfinite(value)) return false;
  }
  return true;
}

TEST_F(RowHoldsTest, EveryFloatOfEveryKindIsReadBackFinite) {
  const KindCase cases[] = {
      {"race", kRaceLayout, sizeof(raceinf_t), 0, ReadVia<race_table_t>("testRace", true)},
      {"player", kPlayerLayout, sizeof(playerinf_t), 0,
       ReadVia<player_table_t>("testPlayer", true)},
      {"enemy", kEnemyLayout, sizeof(enemyinf_t), 0, ReadVia<enemy_table_t>("testEnemy", true)},
      {"unit", kUnitLayout, sizeof(battle::unitinf_t), 0, ReadVia<unit_table_t>("testUnit", true)},
      {"drop", kDropLayout, sizeof(dropinf_t), 0, ReadVia<drop_table_t>("testDrop", true)},
      {"action", kActionLayout, sizeof(actioninf_t), 0,
       ReadVia<action_table_t>("testAction", true)},
      {"timeline clock", kAction2Layout, sizeof(action2inf_t), action2inf_t::kSetTime,
       ReadVia<action2_table_t>("testAction2", true)},
      {"timeline hit", kAction2HitLayout, sizeof(action2inf_t), action2inf_t::kCountedHit,
       ReadVia<action2_table_t>("testAction2h", true)},
      {"oracle", kOracleLayout, sizeof(oracleinf_t), 0,
       ReadVia<oracle_table_t>("testOracle", true)},
      {"ability", kAvailLayout, sizeof(availinf_t), 0, ReadVia<ability_table_t>("testAvail", true)},
      {"image", kImageLayout, sizeof(imageinf_t), 0, ReadVia<image_table_t>("testImage", true)},
      {"voice", kVoiceLayout, sizeof(sound::voiceinf_t), 0,
       ReadVia<voice_table_t>("testVoice", true)},
      {"weapon", kWeaponLayout, sizeof(weaponinf_t), 0,
       ReadVia<weapon_table_t>("testWeapon", true)},
      {"fixture", kFixtureLayout, sizeof(fixtureinf_t), 0,
       ReadVia<fixture_table_t>("testFixture", false)},
      {"guild object", kGuildObjectLayout, sizeof(gldobjectinf_t), 0,
       FirstGuildRow<gldobjectinf_t>},
      {"guild effect", kGuildEffectLayout, sizeof(gldeffectinf_t), 0,
       FirstGuildRow<gldeffectinf_t>},
      {"alchemy", kAlchemyLayout, sizeof(alchemyinf_t), 0, FirstGuildRow<alchemyinf_t>},
  };
  for (const KindCase& c : cases) {
    std::string row(c.size, '\0');
    auto* bytes = reinterpret_cast<unsigned char*>(row.data());
    for (const field_layout_t& field : c.layout) {
      if (field.type == field_type::f32) SetAll(bytes + field.offset, field.size, INFINITY);
      if (field.type == field_type::f64) SetAll(bytes + field.offset, field.size, double{INFINITY});
    }
    std::memcpy(bytes, &c.type, sizeof c.type);
    const std::vector<unsigned char> read = c.read(row);
    ASSERT_EQ(read.size(), c.size) << c.what;
    for (const field_layout_t& field : c.layout) {
      const unsigned char* at = read.data() + field.offset;
      const bool finite = field.type == field_type::f32   ? AllFinite<float>(at, field.size)
                          : field.type == field_type::f64 ? AllFinite<double>(at, field.size)
                                                          : true;
      EXPECT_TRUE(finite) << c.what << " " << field.name;
    }
  }
}

// A rank of 0x7FFFFFF0 once sized the per-rank clear counters at 8 GiB; a fixture 2^31 cells wide
// overflowed its footprint and built a vector of a cell per unit of width every frame; harvest
// bounds of INT_MAX kept a harvest busy for minutes; a NaN success rate aborted a conversion.
TEST_F(RowHoldsTest, CountsSizesAndRanksAreHeldWithOneLogLine) {
  questinf_t quest{};
  quest.id = 5;
  quest.rank = 0x7FFFFFF0;
  quest.reward_money = INT64_MAX;
  WriteTable("testQuest", Fld1Of(std::vector{quest}));
  quest_table_t quests(quest_table_t::loader(true, "testQuest", true));
  ASSERT_EQ(quests.size(), 1u);
  EXPECT_EQ(quests.begin()->rank, 99);
  const int64_t money = quests.begin()->reward_money;
  EXPECT_EQ(money, 999999999999);

  fixtureinf_t fixture{};
  fixture.width = INT32_MAX - 3;
  fixture.depth = -7;
  fixture = ReadAsGuildRow(fixture);
  EXPECT_EQ(fixture.width, 64);
  EXPECT_EQ(fixture.depth, 0);

  gldharvestinf_t harvest{};
  harvest.bounds[0] = 0;
  harvest.bounds[1] = INT32_MAX;
  harvest = ReadAsGuildRow(harvest);
  EXPECT_EQ(harvest.bounds[1], 99);

  alchemyinf_t alchemy{};
  alchemy.success_rate = NAN;
  alchemy.rare_rate = 250;
  alchemy = ReadAsGuildRow(alchemy);
  const double success = alchemy.success_rate, rare = alchemy.rare_rate;  // packed: read whole
  EXPECT_EQ(success, 0.0);
  EXPECT_EQ(rare, 100.0);

  for (const char* line : {"warning: testQuest: rank 2.14748e+09 is held to 99.",
                           "gldTest: width 2.14748e+09 is held to 64.",
                           "gldTest: crop bound 2.14748e+09 is held to 99.",
                           "gldTest: success rate nan is held to 0."})
    EXPECT_NE(log_.find(line), std::string::npos) << line << "\n" << log_;
}

// An enemy's sight range is also its summon limit, where 0 is none: a bad value is held to a limit
// that lets no summon through and a range that sees no one, never to the 0 that lifts the limit.
TEST_F(RowHoldsTest, AnEnemysBadSightRangeNeverLiftsItsSummonLimit) {
  struct Case {
    float read;
    float held;
  };
  const Case cases[] = {{-1.0f, -1.0f}, {-1e30f, -1.0f}, {NAN, -1.0f},
                        {0.0f, 0.0f},   {3.0f, 3.0f},    {INFINITY, 1024.0f}};
  for (const Case& c : cases) {
    enemyinf_t enemy{};
    enemy.controller_kind = 1;
    enemy.sight_range = c.read;
    WriteTable("testEnemy", Fld1Of(std::vector{enemy}));
    enemy_table_t enemies(enemy_table_t::loader(true, "testEnemy", true));
    ASSERT_EQ(enemies.size(), 1u);
    EXPECT_EQ(enemies.begin()->summon_limit(), c.held) << c.read;
  }
}

}  // namespace
}  // namespace gamedata_test
