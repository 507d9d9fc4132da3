// A unit's orders on a field's entry grid: the reach and near shapes of an attack order for the
// sizes and ranges involved, orders cleared, repeated and given back from records, the walk stopped
// and the warp, with the reservations they leave on the grid.
#include "battle/units/unit_orders.h"

#include <gtest/gtest.h>

#include <climits>

#include "battle/control/unit_size.h"
#include "battle/field/cell_centre.h"
#include "battle/units/unit_placement.h"
#include "tests/battle/battle_units_fixture.h"

namespace {

using orvane::kNoCell;
using orvane::point_t;
using orvane::battle::order_record_t;
using orvane::battle::unit_t;

// Gives orders to a unit at (4, 4), with a second unit at (8, 4) on the same field as its target,
// and reads the unit's path state and the field's entry grid afterwards. An order lives in `path`:
// a target or a cell, a mode, flags, and for an attack the reach and near shapes. A move order
// also leaves a reservation on the grid, and what replaces or ends that order has to take it off
// again, or the cell would stay reserved for a unit no longer going there.
class UnitOrdersTest : public battle_test::BattleUnitsTest {
 protected:
  void SetUp() override {
    BattleUnitsTest::SetUp();
    field_ = MakeField("orders");
    unit_ = Place(field_, {4, 4}, 1);
    target_ = Place(field_, {8, 4}, 2);
  }

  // Layer 1 of the entry grid lists the reservers of a cell; a missing list counts as unreserved,
  // just as an empty one does.
  bool Reserved(point_t cell) const {
    const auto* reservers = field_->entry_grid()->cell_layer(cell, 1);
    return reservers != nullptr && !reservers->empty();
  }

  std::shared_ptr<orvane::battle::field_t> field_;
  std::shared_ptr<unit_t> unit_, target_;
};

size_t CellCount(const orvane::field::bound_ref_t& shape) { return shape.get()->sets[0]->size(); }

// The near counts are those of diamonds of radius own size + target size - 1: radius 1, 2 and 3
// hold 5, 13 and 25 cells. A pending action's range is used in place of the normal attack's: 3
// over a normal 1 gives the same 37 cells as a normal 3 with nothing pending.
TEST_F(UnitOrdersTest, AnAttackOrderReachesByTheSizesAndTheActionsRange) {
  struct Case {
    const char* name;
    int32_t own_size, target_size;
    int32_t pending_range;  // -1: no pending action
    int32_t normal_range;
    size_t reach_cells, near_cells;
  } cases[] = {
      {"one cell each, a close attack", 1, 1, -1, 1, 9, 5},
      {"a pending action of range 3", 1, 1, 3, 1, 37, 5},
      {"the normal attack's range 3", 1, 1, -1, 3, 37, 5},
      {"two large units", 2, 2, -1, 0, 37, 25},
      {"sizes added", 2, 1, 2, 0, 37, 13},
      // Once seconds of work a cubic attack shape: held to 16.
      {"a range of 200 reaches as far as 16", 1, 1, 200, 0, 609, 5},
  };
  for (const Case& c : cases) {
    orvane::battle::unitinf_t own{}, other{};
    own.bound = c.own_size;
    other.bound = c.target_size;
    orvane::actioninf_t pending{}, normal{};
    pending.range = c.pending_range;
    normal.range = c.normal_range;
    unit_->info = &own;
    target_->info = &other;
    unit_->path.normal_attack = &normal;
    // The same target ordered again would keep the standing order, so a case has to start without
    // one.
    unit_->clear_order();
    EXPECT_FALSE(unit_->order_attack(target_, c.pending_range < 0 ? nullptr : &pending, 0));
    EXPECT_EQ(CellCount(unit_->path.path_shape), c.reach_cells) << c.name;
    EXPECT_EQ(CellCount(unit_->path.path_shape2), c.near_cells) << c.name;
    EXPECT_TRUE(unit_->path.active) << c.name;
    EXPECT_EQ(unit_->path.mode, 1) << c.name << ": an attack, its destination a free cell";
    EXPECT_EQ(unit_->get_target(), target_) << c.name;
    EXPECT_FALSE(unit_->path.replan) << c.name << ": the approach ran";
  }
  // The rows and actions were locals of the loop; the units outlive them and must not keep the
  // pointers.
  unit_->info = target_->info = nullptr;
  unit_->path.normal_attack = nullptr;
}

// Size classes near the int limit once overflowed their sums; held to 64, they name no shape.
TEST_F(UnitOrdersTest, SizeClassesAtTheIntLimitAreHeld) {
  orvane::battle::unitinf_t huge{};
  huge.bound = INT32_MAX;
  unit_->info = target_->info = &huge;
  EXPECT_EQ(orvane::battle::size_class(*unit_), 64);
  unit_->order_attack(target_, nullptr, 0);
  EXPECT_EQ(CellCount(unit_->path.path_shape2), 0u);
  unit_->info = target_->info = nullptr;
}

// order_attack answers true here, where a real target in the test above gives false. The move
// order before it is there to be lost, so that the release of its reservation can be seen.
TEST_F(UnitOrdersTest, AttackingNothingOrItselfLeavesTheUnitWithoutAnOrder) {
  for (const std::shared_ptr<unit_t>& target : {std::shared_ptr<unit_t>(), unit_}) {
    unit_->order_move({6, 6}, 4);
    ASSERT_TRUE(Reserved({6, 6}));
    EXPECT_TRUE(unit_->order_attack(target, nullptr, 0));
    EXPECT_FALSE(unit_->path.active);
    EXPECT_FALSE(Reserved({6, 6})) << "the reservation goes with the order";
    EXPECT_EQ(unit_->path.mode, 4);
    EXPECT_EQ(unit_->get_order_cell(), unit_->cell) << "no order: its own cell";
  }
}

TEST_F(UnitOrdersTest, TheSameTargetAgainKeepsTheOrderAndForgetsThePlanOnAsk) {
  const orvane::actioninf_t pending{};
  unit_->order_attack(target_, nullptr, 2);
  // The plan key is written by hand, from the unit's cell to the target's, so that keeping the
  // plan and forgetting it can be told apart.
  unit_->path.plan_key = {4, 4, 8, 4};
  unit_->path.mode = 1;  // as a walk of the order may leave it
  unit_->path.replan = false;
  unit_->order_attack(target_, &pending, 0);
  EXPECT_EQ(unit_->path.plan_key[0], 4) << "the plan is kept";
  EXPECT_EQ(unit_->path.pending_action, &pending);
  EXPECT_TRUE(unit_->path.replan);
  unit_->order_attack(target_, nullptr, 1);
  EXPECT_EQ(unit_->path.plan_key[0], INT_MIN) << "flag bit 0 forgets the plan";
  EXPECT_EQ(unit_->path.mode, 1) << "nothing else changes";
  EXPECT_EQ(unit_->path.attack_flags, 2);
}

TEST_F(UnitOrdersTest, AMoveOrderDropsTheAttackAndReservesItsCell) {
  unit_->order_attack(target_, nullptr, 0);
  unit_->order_move({5, 6}, 1);
  EXPECT_EQ(unit_->get_target(), nullptr);
  EXPECT_EQ(unit_->path.attack_flags, 0);
  EXPECT_TRUE(Reserved({5, 6}));
  EXPECT_EQ(unit_->get_order_cell(), (point_t{5, 6}));
  EXPECT_TRUE(unit_->path.walk_relookup) << "mode bit 0 looks the path up again";
  EXPECT_EQ(unit_->path.walk_key, kNoCell);
  // A move given over another frees the old cell as it takes the new one, so the unit does not go
  // on holding a cell it no longer heads for.
  unit_->order_move({5, 7}, 4);
  EXPECT_FALSE(Reserved({5, 6}));
  EXPECT_TRUE(Reserved({5, 7}));
}

TEST_F(UnitOrdersTest, AnOrderRecordGivesTheOrderBack) {
  const orvane::actioninf_t pending{};
  auto gone = std::make_shared<unit_t>(nullptr, 2);
  struct Case {
    const char* name;
    order_record_t order;
    bool active;
    std::shared_ptr<unit_t> target;
    int32_t mode;
    point_t order_cell;
  } cases[] = {
      {"inactive", {false, {}, {6, 6}, 1, nullptr, 0}, false, nullptr, 4, {4, 4}},
      {"a living target", {true, target_, kNoCell, 1, &pending, 2}, true, target_, 0, kNoCell},
      {"a target gone", {true, gone, {6, 5}, 5, nullptr, 0}, true, nullptr, 5, {6, 5}},
  };
  // This drops the last owner. The record does not keep its target alive, so the third case finds
  // it gone and falls back to the recorded cell and mode; with a living target the recorded mode 1
  // gives way to 0.
  gone.reset();
  for (const Case& c : cases) {
    unit_->clear_order();
    orvane::battle::apply_order(*unit_, c.order);
    EXPECT_EQ(unit_->path.active, c.active) << c.name;
    EXPECT_EQ(unit_->get_target(), c.target) << c.name;
    EXPECT_EQ(unit_->path.mode, c.mode) << c.name;
    EXPECT_EQ(unit_->get_order_cell(), c.order_cell) << c.name;
  }
  EXPECT_EQ(unit_->snapshot_order().pending_action, nullptr);
  orvane::battle::apply_order(*unit_, cases[1].order);
  EXPECT_EQ(unit_->snapshot_order().pending_action, &pending);
  EXPECT_EQ(unit_->snapshot_order().flags, 2);
}

TEST_F(UnitOrdersTest, StoppingOrWarpingEndsTheWalkAtOnce) {
  for (const bool warp : {false, true}) {
    unit_->order_move({7, 7}, 4);
    // The walk is set up by hand and no tick runs, so what ends it is the call under test. Both
    // ways count the walk once and release the reserved cell; a further stop_walk finds no walk
    // and leaves the count alone.
    unit_->path.walking = unit_->path.sliding = true;
    unit_->path.walk_next = {5, 5};
    unit_->skill.combo_requests = 2;
    const int32_t walks = unit_->path.walk_count;
    if (warp) {
      unit_->warp_to({2, 3});
      EXPECT_EQ(unit_->cell, (point_t{2, 3}));
      EXPECT_FALSE(unit_->path.active) << "a warp clears the order";
      EXPECT_EQ(unit_->skill.combo_requests, 0);
      EXPECT_EQ(unit_->body.offsets.position,
                orvane::field::cell_centre(*field_->grid(), {2, 3}, 0.0f));
    } else {
      unit_->stop_walk();
      EXPECT_EQ(unit_->path.walk_next, kNoCell);
      EXPECT_FALSE(unit_->path.sliding);
    }
    EXPECT_EQ(unit_->path.walk_count, walks + 1) << warp;
    EXPECT_FALSE(unit_->path.walking) << warp;
    EXPECT_FALSE(Reserved({7, 7})) << warp;
    unit_->stop_walk();
    EXPECT_EQ(unit_->path.walk_count, walks + 1) << "a walk ends once";
  }
}

}  // namespace
