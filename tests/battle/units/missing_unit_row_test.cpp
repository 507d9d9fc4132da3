// Races the sample lacks, in tables of this suite's own: one with its race and enemy rows but no
// unit row (every sample race has its unit row), whose placement fails with "no unit info." and
// leaves the field empty; a special race, whose placement marks the battle; and styled races with
// unit rows of their own, on which the player and an enemy are made.
#include <gtest/gtest.h>

#include <cstring>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

#include "battle/field/bound_shape.h"
#include "core/path_table.h"
#include "gamedata/race_records.h"
#include "gamedata/race_tables.h"
#include "tests/battle/placement_fixture.h"
#include "tests/gamedata/table_files.h"

namespace {

using placement_test::unit_t;

template <typename Record>
std::string RowsOf(std::vector<uint32_t> races) {
  std::vector<Record> rows(races.size());
  for (size_t i = 0; i < races.size(); ++i)
    rows[i].race = static_cast<decltype(rows[i].race)>(races[i]);
  return gamedata_test::Fld1Of(rows);
}

constexpr uint32_t kSpecialRace = 850;
constexpr int32_t kPlayerStyle = 3;  // of "PlusMode" 2
constexpr uint32_t kStyledPlayer = 10 | (kPlayerStyle << 24);
constexpr uint32_t kStyledSlime = 100 | (1 << 24);  // no enemy row of its own: it falls back on 100

orvane::battle::unitinf_t UnitRow(uint32_t race, int32_t bound, float scale, const char* skin) {
  orvane::battle::unitinf_t row{};
  row.race = race;
  row.bound = bound;
  row.scale = scale;
  std::strncpy(row.skin_name, skin, sizeof row.skin_name);
  return row;
}

// The two player races and the special race drawn as the sample's slime; the styled player and
// slime on footprints of four cells with larger shadows.
std::string UnitRows() {
  return gamedata_test::Fld1Of(
      std::vector{UnitRow(10, 1, 1.0f, "swordsman"), UnitRow(20, 1, 1.0f, "swordsman"),
                  UnitRow(kSpecialRace, 1, 1.0f, "slime"), UnitRow(kStyledSlime, 2, 1.5f, "slime"),
                  UnitRow(kStyledPlayer, 2, 1.5f, "swordsman")});
}

class RacesTheSampleLacks : public placement_test::PlacementTest {
 protected:
  void SetUp() override {
    // Found before the sample pack's, and read once per run: written before the first look-up.
    SetDataRoots("BrenlowWorks\\corvalis_plus", "BrenlowWorks\\corvalis");
    battle_test::WriteGameFile("data\\btlRace.dat",
                               RowsOf<orvane::raceinf_t>({10, 20, 100, kSpecialRace}));
    battle_test::WriteGameFile("data\\btlEnemy.dat",
                               RowsOf<orvane::enemyinf_t>({100, kSpecialRace}));
    battle_test::WriteGameFile("data\\btlUnit.dat", UnitRows());
    PlacementTest::SetUp();
    if (IsSkipped() || HasFatalFailure()) return;
    AddCurrentField(1);
  }
};

TEST_F(RacesTheSampleLacks, TheEnemyPlacementFailsAndAddsNoUnit) {
  try {
    battle->add_enemy(placement_test::kSlime, 1, false, 1, {}, {{2, 2}, false}, 0);
    ADD_FAILURE() << "placed without a unit row";
  } catch (const std::exception& error) {
    EXPECT_STREQ(error.what(), "no unit info.");
  }
  EXPECT_TRUE(battle->current_units->units().empty());
}

// Any special-race enemy counts, not only a boss: the end test then offers the exit at once.
TEST_F(RacesTheSampleLacks, ASpecialRaceEnemyMarksTheBattleBossOrNot) {
  EXPECT_FALSE(battle->special_race_placed);
  battle->add_enemy(orvane::styled_race_id{kSpecialRace}, 1, false, 1, {}, {{3, 3}, false}, 0);
  EXPECT_TRUE(battle->special_race_placed);
}

// The player of a style (the "PlusMode" or the stage command's) and an enemy of a styled race are
// made on their styled unit rows: the footprint their routes and reach use, the shadow and the skin.
TEST_F(RacesTheSampleLacks, UnitsOfAStyledRaceAreMadeOnTheirStyledUnitRows) {
  battle->player_style = kPlayerStyle;
  battle->place_player({2, 2}, 0);
  std::shared_ptr<unit_t> enemy;
  battle->add_enemy(orvane::styled_race_id{kStyledSlime}, 1, false, 1, {}, {{6, 6}, false}, 0,
                    &enemy);
  const std::shared_ptr<unit_t> player = battle->player_control.unit();
  ASSERT_TRUE(player && enemy);
  for (const auto& [unit, key] :
       {std::pair{player, kStyledPlayer}, std::pair{enemy, kStyledSlime}}) {
    EXPECT_EQ(unit->info, orvane::find_unitinf_exact(key)) << std::hex << key;
    EXPECT_EQ(unit->footprint(), orvane::field::find_bound(2)) << std::hex << key;
    EXPECT_FLOAT_EQ(unit->body.shadow_size, 1.5f) << std::hex << key;
  }
}

}  // namespace
