// A race with its race and enemy rows but no unit row, in tables of this suite's own (every sample
// race has its unit row): the enemy placement fails with "no unit info." and the field stays empty.
#include <gtest/gtest.h>

#include <stdexcept>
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

class MissingUnitRow : public placement_test::PlacementTest {
 protected:
  void SetUp() override {
    // Found before the sample pack's, and read once per run: written before the first look-up.
    SetDataRoots("BrenlowWorks\\corvalis_plus", "BrenlowWorks\\corvalis");
    battle_test::WriteGameFile("data\\btlRace.dat", RowsOf<orvane::raceinf_t>({10, 20, 100}));
    battle_test::WriteGameFile("data\\btlEnemy.dat", RowsOf<orvane::enemyinf_t>({100}));
    battle_test::WriteGameFile("data\\btlUnit.dat", RowsOf<orvane::battle::unitinf_t>({10, 20}));
    PlacementTest::SetUp();
    if (IsSkipped() || HasFatalFailure()) return;
    AddCurrentField(1);
  }
};

TEST_F(MissingUnitRow, TheEnemyPlacementFailsAndAddsNoUnit) {
  try {
    battle->add_enemy(placement_test::kSlime, 1, false, 1, {}, {{2, 2}, false}, 0);
    ADD_FAILURE() << "placed without a unit row";
  } catch (const std::exception& error) {
    EXPECT_STREQ(error.what(), "no unit info.");
  }
  EXPECT_TRUE(battle->current_units->units().empty());
}

}  // namespace
