// Races the sample lacks, in tables of this suite's own: one with its race and enemy rows but no
// unit row (every sample race has its unit row), whose placement fails with "no unit info." and
// leaves the field empty; and a special race, whose placement marks the battle.
#include <gtest/gtest.h>

#include <cstring>
#include <stdexcept>
#include <string>
#include <vector>

#include "core/path_table.h"
#include "gamedata/race_records.h"
#include "tests/battle/placement_fixture.h"
#include "tests/gamedata/table_files.h"

namespace {

template <typename Record>
std::string RowsOf(std::vector<uint32_t> races) {
  std::vector<Record> rows(races.size());
  for (size_t i = 0; i < races.size(); ++i)
    rows[i].race = static_cast<decltype(rows[i].race)>(races[i]);
  return gamedata_test::Fld1Of(rows);
}

constexpr uint32_t kSpecialRace = 850;

// The two player races, and the special race drawn as the sample's slime.
std::string UnitRows() {
  std::vector<orvane::battle::unitinf_t> rows(3);
  rows[0].race = 10;
  rows[1].race = 20;
  rows[2].race = kSpecialRace;
  rows[2].bound = 1;
  std::strncpy(rows[2].skin_name, "slime", sizeof rows[2].skin_name);
  return gamedata_test::Fld1Of(rows);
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

}  // namespace
