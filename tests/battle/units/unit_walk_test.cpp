// The walk of a unit along its order: diagonal steps as quick per cell as straight ones, the speed
// correction held within its bounds, one route cell at a time when the order asks, a step onto the
// unit's own cell, a unit stuck or swinging between two cells stopping there, and a whole walk that
// ends with the skin on the destination's centre.
#include "battle/units/unit_walk.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <set>
#include <string>
#include <vector>

#include "battle/field/cell_centre.h"
#include "battle/units/confused_wander.h"
#include "battle/units/grid_units.h"
#include "battle/units/status_entries.h"
#include "battle/units/unit_tick.h"
#include "core/random.h"
#include "gamedata/btl_config.h"
#include "gamedata/item_effect_type.h"
#include "tests/battle/battle_units_fixture.h"
#include "tests/battle/way_files.h"

namespace {

using orvane::point_t;
using orvane::battle::unit_t;

constexpr double kStep = 1.0 / 60.0;
constexpr float kSpeed = 3.0f;  // cells a second
constexpr float kBase = kSpeed * kStep;

// The suite's configuration, read once a run: a confused walker gives up its walk in half the
// cells it enters and never turns; 0 elsewhere.
void WriteWanderConfig() {
  std::vector<float> entries(orvane::btl_config_t::kExpectedCount, 0.0f);
  for (const uint32_t marker : orvane::btl_config_t::kMarkers) entries[marker] = std::nanf("");
  entries[67] = 0.5f;
  std::string bytes(entries.size() * sizeof(float), '\0');
  std::memcpy(bytes.data(), entries.data(), bytes.size());
  battle_test::WriteGameFile("data\\btlConfig.dat", bytes);
}

class UnitWalkTest : public battle_test::BattleUnitsTest {
 protected:
  void SetUp() override {
    BattleUnitsTest::SetUp();
    WriteWanderConfig();
    orvane::battle::reset_wander_chances();
    GetRandomState() = {123456789, 362436069, 521288629, 88675123};
    race_.race = 100;
    race_.walking_speed = kSpeed;
    one_cell_.bound = 1;
    field_ = MakeField("unit_walk");
  }

  std::shared_ptr<unit_t> Walker(point_t cell) {
    auto unit = Place(field_, cell, 1);
    unit->race = &race_;
    unit->info = &one_cell_;
    unit->facing = 0;
    return unit;
  }
  float WalkedFrom(const unit_t& unit, point_t cell) const {
    return orvane::battle::grid_distance(orvane::battle::grid_centre(cell),
                                         unit.path.walk_position);
  }

  orvane::raceinf_t race_{};
  orvane::battle::unitinf_t one_cell_{};
  std::shared_ptr<orvane::battle::field_t> field_;
};

TEST_F(UnitWalkTest, TheFirstStepMovesByTheBaseStepCorrectedWithinItsBounds) {
  struct Case {
    const char* name;
    point_t destination;
    float correction;
    float walked;  // along the step, in base steps
  } cases[] = {
      {"straight", {8, 2}, 1.0f, 1.0f},
      {"diagonal: as quick per cell as straight", {8, 8}, 1.0f, std::sqrt(2.0f)},
      {"a correction within the bounds", {8, 2}, 1.2f, 1.2f},
      {"a correction below the bounds", {8, 2}, 0.1f, 0.75f},
      {"a correction above the bounds", {8, 2}, 9.0f, 1.5f},
      {"diagonal, at most half as fast again", {8, 8}, 1.4f, 1.5f},
  };
  for (const Case& c : cases) {
    field_ = MakeField("unit_walk");
    auto unit = Walker({2, 2});
    unit->order_move(c.destination, 0);
    unit->path.step_correction = c.correction;
    orvane::battle::walk_unit(*unit, kStep);
    EXPECT_TRUE(unit->path.walking) << c.name;
    EXPECT_EQ(unit->path.walk_count, 1) << c.name;
    EXPECT_NEAR(WalkedFrom(*unit, {2, 2}), c.walked * kBase, 1e-4f) << c.name;
    EXPECT_NE(unit->cell, (point_t{2, 2})) << c.name << ": the unit holds its next cell at once";
  }
}

TEST_F(UnitWalkTest, AnOrderOfOneStepAtATimeLooksOneCellAhead) {
  struct Case {
    int32_t mode;
    point_t slide_end;
  } cases[] = {{0, {5, 2}}, {2, {4, 2}}};
  for (const Case& c : cases) {
    field_ = MakeField("unit_walk");
    auto unit = Walker({2, 2});
    unit->order_move({8, 2}, c.mode);
    orvane::battle::walk_unit(*unit, kStep);
    EXPECT_TRUE(unit->path.sliding) << c.mode;
    EXPECT_EQ(unit->path.slide_destination, c.slide_end) << c.mode;
    EXPECT_EQ(unit->facing, 2) << c.mode << ": facing its way";
  }
}

TEST_F(UnitWalkTest, AStepOntoTheCellItStandsOnArrivesAtOnce) {
  auto unit = Walker({4, 4});
  unit->order_move({4, 4}, 0);
  unit->path.walking = true;
  unit->path.walk_key = unit->path.cell;
  unit->path.walk_position = unit->path.walk_next_centre = orvane::battle::grid_centre({4, 4});
  orvane::battle::walk_unit(*unit, kStep);
  EXPECT_FALSE(unit->path.walking);
  EXPECT_EQ(unit->path.walk_count, 1);
  EXPECT_TRUE(std::isfinite(unit->path.walk_position.x));
}

TEST_F(UnitWalkTest, AWalkStuckOnACellOrSwingingBetweenTwoStopsThere) {
  const point_t a{3, 2}, b{4, 2};
  struct Case {
    const char* name;
    int32_t mode;
    std::deque<point_t> three, four;
    bool live_target;
    point_t destination;
  } cases[] = {
      {"A, B, A, B", 1, {}, {a, b, a}, false, b},
      {"B three times", 1, {b, b}, {}, false, b},
      {"A, B, A, B with a live target", 1, {}, {a, b, a}, true, {8, 2}},
      {"A, B, A, B without histories", 0, {}, {a, b, a}, false, {8, 2}},
      {"A, B, C, B", 1, {}, {a, b, {4, 3}}, false, {8, 2}},
  };
  for (const Case& c : cases) {
    field_ = MakeField("unit_walk");
    auto unit = Walker(a);
    auto target = Place(field_, {9, 9}, 2);
    unit->order_move({8, 2}, c.mode);
    if (c.live_target) unit->path.target = target;
    unit->path.walk_history3 = c.three;
    unit->path.walk_history4 = c.four;
    orvane::battle::walk_unit(*unit, kStep);
    EXPECT_EQ(unit->path.walk_next, b) << c.name;
    EXPECT_EQ(unit->path.cell, c.destination) << c.name;
  }
}

TEST_F(UnitWalkTest, AWalkEndsWithTheUnitAndItsPositionOnTheDestination) {
  for (point_t destination : {point_t{6, 2}, point_t{6, 6}, point_t{2, 7}}) {
    field_ = MakeField("unit_walk");
    auto unit = Walker({2, 2});
    unit->order_move(destination, 0);
    int steps = 0;
    for (; steps < 600 && !(unit->cell == destination && !unit->is_moving()); ++steps)
      orvane::battle::walk_unit(*unit, kStep);
    EXPECT_LT(steps, 600);
    EXPECT_EQ(unit->cell, destination);
    const D3DXVECTOR3 centre = orvane::field::cell_centre(*field_->grid(), destination, 0.0f);
    EXPECT_NEAR(unit->body.offsets.position.x, centre.x, 1e-3f);
    EXPECT_NEAR(unit->body.offsets.position.z, centre.z, 1e-3f);
    EXPECT_EQ(unit->path.slide_destination.x, INT_MIN);
  }
}

// A hit that cancels the unit's action, or a stop, while its figure slides between cells sets the
// figure on the cell the unit holds, where its footprint and its ring are. Left where the slide
// stopped, nothing in the unit's steps brings a standing figure back: an enemy stopped in reach
// struck from there for the rest of the fight, a cell and more from its footprint.
TEST_F(UnitWalkTest, ACancelOrAStopDuringASlideSetsTheFigureOnTheUnitsCell) {
  struct Case {
    const char* name;
    void (*cut)(unit_t&);
  } cases[] = {
      {"a cancel", [](unit_t& unit) { unit.cancel_action(true); }},
      {"a stop", [](unit_t& unit) { unit.stop_walk(); }},
  };
  for (const Case& c : cases) {
    field_ = MakeField("unit_walk");
    auto unit = Walker({2, 2});
    unit->order_move({8, 2}, 0);
    for (int steps = 0; steps < 10; ++steps) orvane::battle::walk_unit(*unit, kStep);
    ASSERT_TRUE(unit->path.sliding) << c.name;
    const D3DXVECTOR3 centre = orvane::field::cell_centre(*field_->grid(), unit->cell, 0.0f);
    ASSERT_GT(std::fabs(unit->body.offsets.position.x - centre.x), 0.1f) << c.name;
    c.cut(*unit);
    EXPECT_FALSE(unit->path.sliding) << c.name;
    unit->clear_order();  // and stands there
    bool owe = false, walked = false;
    for (int steps = 0; steps < 120; ++steps) orvane::battle::tick_unit(*unit, owe, walked, kStep);
    EXPECT_NEAR(unit->body.offsets.position.x, centre.x, 1e-3f) << c.name;
    EXPECT_NEAR(unit->body.offsets.position.z, centre.z, 1e-3f) << c.name;
  }
}

TEST_F(UnitWalkTest, AConfusedUnitRollsItsWanderOnceForEachCellItEntersThenGivesUpItsWalk) {
  auto unit = Walker({2, 2});
  auto target = Place(field_, {8, 8}, 2);
  target->info = &one_cell_;
  unit->status_entries()[orvane::item_effect_type::confuse].active = true;
  unit->order_attack(target, nullptr, 0);
  std::set<point_t> entered;
  for (int steps = 0; steps < 600 && unit->path.active; ++steps) {
    orvane::battle::walk_unit(*unit, kStep);
    entered.insert(unit->cell);
    const size_t draws = 20 - orvane::battle::confusion_record(*unit).chance_deck.size();
    ASSERT_EQ(draws, entered.size()) << "step " << steps;
  }
  EXPECT_GT(entered.size(), 1u) << "a cell or more walked before the wander";
  EXPECT_FALSE(unit->path.active);
  EXPECT_FALSE(unit->has_target());
  EXPECT_EQ(unit->facing, 1) << "never turned away";
}

}  // namespace
