// The enemy's approach: the offset rings and their shuffle bag, stepping aside by size class, a
// plain enemy around a surrounded target and the layer it tests, and an enemy that positions by its
// action shapes staying where it can already hit.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <set>

#include "battle/control/enemy_manipulators.h"
#include "battle/control/ring_offsets.h"
#include "tests/battle/control_fixture.h"

namespace control_test {
namespace {

using orvane::battle::default_manipulator_t;
using orvane::battle::ring_offsets_t;

TEST(RingOffsetsTest, SquareAndDiamondSizesByRadius) {
  struct Case {
    int32_t radius;
    size_t square, diamond;
  };
  // The diamond sizes are 2n(n + 1) with n = radius + 1, the number of offsets other than zero
  // with |x| + |y| up to n: for radius 2 that is 2 x 3 x 4 = 24. The square has four fewer, 20.
  for (const Case& c : {Case{0, 0, 4}, Case{1, 8, 12}, Case{2, 20, 24}, Case{3, 36, 40}}) {
    const ring_offsets_t ring = ring_offsets_t::build(c.radius);
    EXPECT_EQ(ring.square.size(), c.square) << c.radius;
    EXPECT_EQ(ring.diamond.size(), c.diamond) << c.radius;
    EXPECT_TRUE(std::is_sorted(ring.diamond.begin(), ring.diamond.end(), [](auto a, auto b) {
      return std::abs(a.x) + std::abs(a.y) < std::abs(b.x) + std::abs(b.y);
    }));
  }
  // A radius from the data beyond 64 is cut there.
  EXPECT_EQ(ring_offsets_t::build(1000).square.size(), ring_offsets_t::build(64).square.size());
}

TEST(RingOffsetsTest, EightDrawsGiveEachNeighbourOnce) {
  ring_offsets_t ring = ring_offsets_t::build(1);
  // The same ring serves all three rounds, so the bag has to refill exactly after the eighth draw.
  // Refilling earlier or later could repeat a neighbour within a round, and the set would then
  // hold fewer than 8.
  for (int32_t round = 0; round < 3; ++round) {
    std::set<std::pair<int32_t, int32_t>> drawn;
    for (int32_t i = 0; i < 8; ++i) {
      const point_t o = ring_offsets_t::next(ring);
      drawn.insert({o.x, o.y});
    }
    EXPECT_EQ(drawn.size(), 8u) << "round " << round;
  }
}

class ApproachTest : public ControlTest {
 protected:
  // Places a new enemy and replaces controller_, so a reference from an earlier call dangles
  // afterwards. The rows are shared members passed by address, which means a new size class or
  // flags value also reaches enemies placed before.
  default_manipulator_t& Controller(point_t cell, int32_t size_class = 1, uint32_t flags = 0) {
    row_.race = 100;
    row_.flags = flags;
    row_.default_action = kEnemyAttack;
    unit_row_.bound = size_class;
    enemy_ = PlaceEnemy(&row_, cell);
    enemy_->info = &unit_row_;
    // The row is reused with changed contents, so action sets made from the old ones are dropped
    // before the new controller is built.
    orvane::battle::clear_action_sets();
    controller_ = std::make_unique<default_manipulator_t>(*enemy_, orvane::stageinf_t::wait_t{});
    return *controller_;
  }
  point_t Delta() const {
    return {player_->cell.x - enemy_->cell.x, player_->cell.y - enemy_->cell.y};
  }

  enemyinf_t row_{};
  orvane::battle::unitinf_t unit_row_{};
  std::shared_ptr<unit_t> enemy_;
  std::unique_ptr<default_manipulator_t> controller_;
};

TEST_F(ApproachTest, SteppingAsideReachesTheRingOfTheSizeClass) {
  struct Case {
    int32_t size_class, radius;
    bool moves;
    int32_t reach;
  };
  for (const Case& c : {Case{1, 1, true, 1}, Case{1, 2, true, 2}, Case{0, 1, false, 0}}) {
    auto& controller = Controller({5, 5}, c.size_class);
    enemy_->clear_order();
    EXPECT_EQ(controller.step_aside(enemy_->cell, *player_, 1.0f, c.radius), c.moves);
    if (!c.moves) continue;
    EXPECT_EQ(enemy_->path.mode, 4);
    const point_t to = enemy_->path.cell;
    // The larger of the two offsets is the ring number, so a diagonal neighbour counts as one cell
    // away, not two.
    EXPECT_LE(std::max(std::abs(to.x - 5), std::abs(to.y - 5)), c.reach);
    EXPECT_FALSE(to == (point_t{5, 5}));
  }
}

TEST_F(ApproachTest, APlainEnemyTestsTheCellsAroundItsTargetOnTheLayerOfItsDistance) {
  // The player at (5, 5) is surrounded on the standing layer.
  player_->set_cell({5, 5});
  for (const point_t cell : {point_t{5, 4}, point_t{4, 5}, point_t{6, 5}, point_t{5, 6}})
    PlaceEnemy(&row_, cell);
  struct Case {
    point_t from;
    bool attacks;
  };
  // Two cells away the standing layer counts; from three on (0 + 0 + 3) the destination layer.
  for (const Case& c : {Case{{7, 5}, false}, Case{{8, 5}, true}}) {
    auto& controller = Controller(c.from, 0);
    const bool moved = controller.approach(battle_->player_control.unit(), Delta(), false);
    EXPECT_EQ(enemy_->get_target().get() == player_, c.attacks) << c.from.x;
    EXPECT_EQ(controller.ring_blocked, !c.attacks) << c.from.x;
    if (!c.attacks) {
      // Whether a free cell is found to step to is left open; the return value just has to agree
      // with the path, true for an active walk of mode 4 and false otherwise.
      EXPECT_EQ(moved, enemy_->path.active && enemy_->path.mode == 4) << "stepped aside or stopped";
    }
  }
}

TEST_F(ApproachTest, AnEnemyThatCanAlreadyHitItsTargetStays) {
  constexpr uint32_t kPositionByShape = 0x4;
  // The player stands right beside the enemy, a delta of (1, 0), within reach of its default
  // action. The false below therefore means that no walk was needed.
  player_->set_cell({6, 5});
  auto& controller = Controller({5, 5}, 1, kPositionByShape);
  EXPECT_FALSE(controller.approach(battle_->player_control.unit(), Delta(), false));
  EXPECT_FALSE(enemy_->path.active);
}

}  // namespace
}  // namespace control_test
