// The unit record: both constructors with their serials, decks and gauges under each oracle kind,
// the variant-2 enemy's timer, destruction after the field has gone, the state predicates, and its
// small records (offsets, timed effects, order snapshots, action requests).
#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <deque>
#include <vector>

#include "battle/action_request.h"
#include "battle/field/field.h"
#include "battle/units/queued_action_copy.h"
#include "battle/units/unit_bookkeeping.h"
#include "battle/units/unit_construction.h"
#include "tests/battle/units/units_fixture.h"

namespace {

using orvane::point_t;
using units_test::unit_t;

// Builds units through construct_player and construct_enemy and checks the state they start in,
// then sets fields by hand and reads what the predicates and small records make of them. Ownership
// is a thread through the tests: a unit does not keep its grid or its target alive, an order
// snapshot refers to its target weakly, and an action request does hold its unit. Time runs only
// where a test advances it, so offsets can be checked at exact points and a timed effect stays
// queued.
class UnitRecordTest : public units_test::UnitsTest {};

TEST_F(UnitRecordTest, APlayerUnitStartsFullWithTheGaugesItsOracleLeaves) {
  struct Case {
    int32_t oracle;
    int32_t gauge;
    float fgauge;
  } cases[] = {{0, 1, 0.0f}, {1, 1, 20.0f}, {2, 3, 0.0f}, {0x50003, 1, 0.0f}};
  for (const Case& c : cases) {
    const auto unit = unit_t::construct_player(nullptr, nullptr, Character(), c.oracle);
    ASSERT_TRUE(unit);
    EXPECT_EQ(unit->team, 1);
    EXPECT_TRUE(unit->is_party);
    EXPECT_FLOAT_EQ(unit->hp, unit->max_hp) << c.oracle;
    EXPECT_EQ(unit->gauge_max, 3);
    EXPECT_EQ(unit->gauge, c.gauge) << c.oracle;
    EXPECT_FLOAT_EQ(unit->fgauge_max, 20.0f) << "no weapon";
    EXPECT_FLOAT_EQ(unit->fgauge, c.fgauge) << c.oracle;
    // The pointer leads into the unit's own player record, so it is valid only as long as that
    // record. An enemy points at the shared zero table instead.
    EXPECT_EQ(unit->bonuses, unit->player->bonus_table.data());
    EXPECT_EQ(unit->enemy, nullptr);
  }
}

TEST_F(UnitRecordTest, ThePlayerRecordKeepsItsCharacterAndStartsWithoutBonuses) {
  const auto character = Character();
  // Set before the unit is built, because construction takes the critical percentage from the
  // character.
  character->offset_critical = 7.5f;
  const auto unit = unit_t::construct_player(nullptr, nullptr, character, 0x50003);
  ASSERT_TRUE(unit && unit->player);
  const unit_t::player_t& player = *unit->player;
  EXPECT_EQ(player.player_row, character->player_record);
  EXPECT_FLOAT_EQ(player.critical_percent, 7.5f);
  EXPECT_EQ(player.oracle, 0x50003);
  EXPECT_EQ(player.owner, character);
  EXPECT_EQ(player.influences, (std::array<double, 5>{})) << "no guild hall to ask";
  EXPECT_FALSE(player.rebirth_spent);
  for (const unit_t::bonus_t& bonus : player.bonus_table) EXPECT_FALSE(bonus.present);
}

TEST_F(UnitRecordTest, AnEnemyTakesItsRowsSerialAndSharedDecks) {
  // The counter depends on the units built earlier in the run, so the serials are checked relative
  // to it and not as fixed numbers.
  const int32_t before = orvane::battle::unit_serial_counter();
  const auto first = Enemy(3);
  const auto second = Enemy(1, true, true);
  ASSERT_TRUE(first && second);
  EXPECT_EQ(first->serial, before + 1);
  EXPECT_EQ(second->serial, before + 2);
  EXPECT_EQ(first->team, 2);
  EXPECT_EQ(first->side, 2);
  EXPECT_EQ(first->enemy_row(), &enemy_);
  // The pointers themselves are equal: units of one enemy row share their decks, so a change made
  // through one would show in the other.
  EXPECT_EQ(first->decks, second->decks) << "one enemy row, one set of decks";
  EXPECT_EQ(first->bonuses, unit_t::zero_bonuses());
  // The last term is 3 levels at 10 each, which makes 90 in all.
  EXPECT_FLOAT_EQ(first->max_hp, 40 + 20 + 30) << "hp(3) with 10 per level";
  EXPECT_EQ(first->gauge_max, 0);
  EXPECT_FLOAT_EQ(first->fgauge, 20.0f);
  EXPECT_EQ(first->extra_timer, nullptr);
  // The two true arguments set the second enemy apart: it has a timer, starting at 0, where the
  // first has a null pointer that must be checked before use.
  ASSERT_NE(second->extra_timer, nullptr);
  EXPECT_EQ(*second->extra_timer, 0.0);
  EXPECT_TRUE(second->tally_variant);
  EXPECT_TRUE(second->is_special_enemy());
  // A fresh unit has NaN here, which compares unequal even to itself, so code must test it with
  // isnan and not with ==.
  EXPECT_TRUE(std::isnan(first->death_time));
  EXPECT_EQ(first->body.motion_index, 0) << "the idle motion started";
}

TEST_F(UnitRecordTest, MissingRowsMakeNoUnit) {
  // Each call leaves out one input. The result is null rather than a half-built unit, so callers
  // have to check it.
  EXPECT_EQ(unit_t::construct_enemy(nullptr, nullptr, nullptr, &enemy_, 1, false, false, false),
            nullptr);
  EXPECT_EQ(unit_t::construct_enemy(nullptr, nullptr, &race_, nullptr, 1, false, false, false),
            nullptr);
  EXPECT_EQ(unit_t::construct_player(nullptr, nullptr, nullptr, 0), nullptr);
}

TEST_F(UnitRecordTest, AUnitWhoseFieldHasGoneIsDestroyedWithoutItsGrid) {
  auto unit = Enemy();
  {
    // This is the last owner of the grid, which dies at the closing brace while the unit still
    // refers to it. The unit's destructor must therefore cope with a grid that can no longer be
    // reached.
    auto grid = std::make_shared<orvane::field::enter_t>(nullptr, nullptr);
    unit->grid = grid;
  }
  // A live poison clock and a timer give the destructor something to release besides the lost
  // grid.
  unit->status.poison_clock = std::make_unique<double>(1.0);
  unit->body.timers.emplace_back();
  EXPECT_NO_FATAL_FAILURE(unit.reset());
}

TEST_F(UnitRecordTest, PredicatesReadTheRecordsFields) {
  auto unit = Enemy();
  // Free holds exactly where can_act and available both hold. Acting takes away the first and
  // being thrown takes away the second, yet a thrown unit still counts as idle. Walking and
  // sliding leave a unit free but not idle. A dying unit is still alive because its hit points
  // decide that, and 0.999 is already too few.
  struct Case {
    const char* name;
    void (*set)(unit_t&);
    bool alive, can_act, available, free, idle, moving;
  } cases[] = {
      {"fresh", [](unit_t&) {}, true, true, true, true, true, false},
      {"0.999 hp", [](unit_t& u) { u.hp = 0.999f; }, false, false, false, false, false, false},
      {"dying", [](unit_t& u) { u.dying = true; }, true, false, false, false, false, false},
      {"acting", [](unit_t& u) { u.acting = true; }, true, false, true, false, false, false},
      {"victory", [](unit_t& u) { u.victory_pose = true; }, true, false, false, false, false,
       false},
      {"thrown", [](unit_t& u) { u.forced_move = std::make_unique<unit_t::forced_move_t>(); }, true,
       true, false, false, true, false},
      {"walking", [](unit_t& u) { u.path.walking = true; }, true, true, true, true, false, true},
      {"sliding", [](unit_t& u) { u.path.sliding = true; }, true, true, true, true, false, true},
  };
  for (const Case& c : cases) {
    // A new unit for each case, since the setters only switch flags on and would otherwise add up.
    auto u = Enemy();
    c.set(*u);
    EXPECT_EQ(u->is_alive(), c.alive) << c.name;
    EXPECT_EQ(u->can_act(), c.can_act) << c.name;
    EXPECT_EQ(u->is_available(), c.available) << c.name;
    EXPECT_EQ(u->is_free(), c.free) << c.name;
    EXPECT_EQ(u->is_idle_alive(), c.idle) << c.name;
    EXPECT_EQ(u->is_moving(), c.moving) << c.name;
  }

  unit->hp = 0;
  unit->max_hp = 100;
  EXPECT_TRUE(unit->is_hurt()) << "a dead unit below its maximum";
  unit->acting = true;
  unit->action_kind = 1;
  EXPECT_TRUE(unit->is_resurrecting());
  EXPECT_TRUE(unit->is_status_immune()) << "a resurrection is immune";
  EXPECT_FALSE(unit->has_target());
  // A unit may be its own target; the reference is weak, so this does not keep the unit alive.
  unit->path.target = unit;
  EXPECT_TRUE(unit->has_target());
  EXPECT_EQ(unit->get_target(), unit);
  unit->path.target.reset();

  unit->cell = {1, 1};
  unit->path.walk_next = {2, 2};
  unit->path.slide_destination = {3, 3};
  // With both flags set and three different cells, the result shows the precedence: slide
  // destination, then next walking cell, then the unit's own cell.
  unit->path.walking = unit->path.sliding = true;
  EXPECT_EQ(unit->get_move_cell(), (point_t{3, 3})) << "sliding wins over walking";
  unit->path.sliding = false;
  EXPECT_EQ(unit->get_move_cell(), (point_t{2, 2}));
  unit->path.walking = false;
  EXPECT_EQ(unit->get_move_cell(), (point_t{1, 1}));
}

TEST_F(UnitRecordTest, AttachedEffectsAndTheSkinsBasePoint) {
  auto unit = Enemy();
  orvane::battle::attach_effect(*unit, {0, 4});
  // This handle is dropped without disturbing the order of the two around it.
  orvane::battle::attach_effect(*unit, {3, 0});
  orvane::battle::attach_effect(*unit, {3, 9});
  EXPECT_EQ(unit->body.attached_effects, (std::deque<effect_handle_t>{{0, 4}, {3, 9}}))
      << "the table's first slot holds effects too; serial 0 names none";

  // The unit already stands at the origin, so nothing is marked. The mark matters because it makes
  // the next point() work out the centre again.
  orvane::battle::place_skin(*unit, {0, 0, 0});
  EXPECT_FALSE(unit->body.offsets.changed) << "not moved";
  orvane::battle::place_skin(*unit, {1, 0, 2});
  EXPECT_TRUE(unit->body.offsets.changed);
  unit->body.offsets.add(0.1, 0, 0.1, {1, 0, 0});
  // Drops the running offsets as well as setting the position, so the drawn point is exactly the
  // new one with no leftover shift.
  orvane::battle::reset_offsets(*unit, {5, 0, 5});
  EXPECT_TRUE(unit->body.offsets.entries.empty());
  EXPECT_EQ(unit->body.offsets.point(), D3DXVECTOR3(5, 0, 5));
}

TEST_F(UnitRecordTest, TheDrawnPointIsMovedByTheCentreOfTheOffsetsNotTheirSum) {
  orvane::battle::unit_offsets_t offsets;
  offsets.position = {10, 0, 10};
  EXPECT_EQ(offsets.point(), D3DXVECTOR3(10, 0, 10)) << "no offset";
  offsets.add(0.1, 0.2, 0.3, {3, 0, 0});
  offsets.add(0.1, 0.2, 0.3, {0, 3, 0});
  offsets.add(0.1, 0.2, 0.3, {0, 0, 3});
  ASSERT_EQ(offsets.entries.size(), 3u);
  EXPECT_EQ(offsets.entries.rbegin()->first, 3) << "ids counted up from 1";
  EXPECT_EQ(offsets.entries.begin()->second.current, D3DXVECTOR3(0, 0, 0)) << "starts at rest";
  EXPECT_EQ(offsets.entries.begin()->second.back, 0.3);

  // The shift is the centre of the sphere around the current offsets. Two of them give (1.5, 1.5,
  // 0) and so (11.5, 1.5, 10); three give (1, 1, 1) and so (11, 1, 11), where a sum would give
  // (13, 3, 13).
  struct Case {
    const char* name;
    int count;  // offsets standing at their targets
    D3DXVECTOR3 point;
  } cases[] = {{"one", 1, {13, 0, 10}},
               {"two: their midpoint", 2, {11.5f, 1.5f, 10}},
               {"three: the sphere's centre", 3, {11, 1, 11}}};
  for (const Case& c : cases) {
    offsets.entries.erase(offsets.entries.begin(), offsets.entries.end());
    const D3DXVECTOR3 targets[] = {{3, 0, 0}, {0, 3, 0}, {0, 0, 3}};
    for (int i = 0; i < c.count; ++i) offsets.add(0, 0, 1, targets[i]);
    for (auto& [id, entry] : offsets.entries) entry.current = entry.target;
    // The loop above moves the entries without advance(), so the mark has to be set by hand or
    // point() would return the centre it kept earlier.
    offsets.changed = true;
    const D3DXVECTOR3 point = offsets.point();
    EXPECT_NEAR(point.x, c.point.x, 1e-5f) << c.name;
    EXPECT_NEAR(point.y, c.point.y, 1e-5f) << c.name;
    EXPECT_NEAR(point.z, c.point.z, 1e-5f) << c.name;
    EXPECT_FALSE(offsets.changed) << c.name << ": the centre is kept";
  }
  // After the last case changed is false, so even a jump to 30 is not seen. Code that edits
  // entries directly must also set the mark.
  offsets.entries.begin()->second.current = {30, 0, 0};
  EXPECT_EQ(offsets.point(), D3DXVECTOR3(11, 1, 11)) << "unmarked moves keep the kept centre";
}

TEST_F(UnitRecordTest, AnOffsetRisesHoldsAndReturnsOnTheUnitsClock) {
  struct Case {
    const char* name;
    double rise, hold, back;
    std::vector<double> steps;
    float x;  // of the drawn point after the steps
    size_t left;
  } cases[] = {
      {"risen after 0.1 s", 0.1, 0, 0.1, {0.1}, 12, 1},
      {"back and gone after 0.2 s", 0.1, 0, 0.1, {0.1, 0.1}, 10, 0},
      {"half risen", 0.1, 0, 0.1, {0.05}, 11, 1},
      {"held", 0.1, 0.5, 0.1, {0.1, 0.3}, 12, 1},
      {"half returned", 0.1, 0.5, 0.2, {0.1, 0.5, 0.1}, 11, 1},
      {"one long step ends it", 0.1, 0.5, 0.2, {2.0}, 10, 0},
      {"no return time: gone at once", 0, 0, 0, {0.01}, 10, 0},
      {"a step of 0 does nothing", 0.1, 0, 0.1, {0.0}, 10, 1},
  };
  for (const Case& c : cases) {
    orvane::battle::unit_offsets_t offsets;
    offsets.position = {10, 0, 10};
    offsets.add(c.rise, c.hold, c.back, {2, 0, 0});
    for (const double step : c.steps) offsets.advance(step);
    EXPECT_NEAR(offsets.point().x, c.x, 1e-4f) << c.name;
    EXPECT_EQ(offsets.entries.size(), c.left) << c.name;
  }
}

TEST_F(UnitRecordTest, ACopiedHitEventSharesItsRecordsPerTarget) {
  unit_t::queued_action_t source;
  source.delay = 0.25;
  source.sound = "se909";
  source.hit_index = 2;
  source.post_actions = std::make_shared<unit_t::post_actions_t>();
  unit_t::queued_action_t copy;
  orvane::battle::queued_action_copy(source, copy);
  EXPECT_EQ(copy.delay, 0.25);
  EXPECT_EQ(copy.sound, "se909");
  EXPECT_EQ(copy.hit_index, 2);
  // The same pointer, not an equal copy: what is recorded through one event is seen by the other.
  EXPECT_EQ(copy.post_actions, source.post_actions);
}

TEST_F(UnitRecordTest, ATimedEffectWaitsItsDelayInANewSequence) {
  auto unit = Enemy();
  int runs = 0;
  unit->add_timed_effect([&runs](unit_t&) { return effect_handle_t{++runs, 0}; }, 0.5);
  // A delay of 0 is queued as well rather than run during the call, and it opens a second sequence
  // instead of joining the first.
  unit->add_timed_effect([](unit_t&) { return effect_handle_t{}; }, 0.0);
  ASSERT_EQ(unit->body.timers.size(), 2u);
  const unit_t::timed_sequence_t& first = unit->body.timers.front();
  // The wait is stored on the sequence, while the delay of the function inside it stays 0.
  EXPECT_EQ(first.delay, 0.5);
  ASSERT_EQ(first.functions.size(), 1u);
  EXPECT_EQ(first.functions.front().delay, 0.0) << "nothing follows it";
  EXPECT_EQ(first.functions.front().function(*unit), (effect_handle_t{1, 0}));
  EXPECT_EQ(runs, 1) << "kept, not run, until its time";
}

TEST_F(UnitRecordTest, AnOrderSnapshotIsActiveWhileItsTargetLivesOrItMovesTheUnit) {
  auto unit = Enemy();
  auto target = Enemy();
  unit->cell = {4, 4};
  const orvane::actioninf_t pending{};
  struct Case {
    const char* name;
    bool active;
    bool with_target;
    point_t cell;
    // An order counts as active when path.active is set and it has either a living target or a
    // cell other than the unit's own (4, 4). The remaining fields are copied even when the
    // snapshot is inactive.
    bool snapshot_active;
  } cases[] = {
      {"no order", false, true, {9, 9}, false},
      {"a target", true, true, {4, 4}, true},
      {"a cell elsewhere", true, false, {9, 9}, true},
      {"its own cell", true, false, {4, 4}, false},
  };
  for (const Case& c : cases) {
    unit->path.active = c.active;
    unit->path.target = c.with_target ? target : std::shared_ptr<unit_t>();
    unit->path.cell = c.cell;
    unit->path.mode = 1;
    unit->path.pending_action = &pending;
    unit->path.attack_flags = 1;
    const orvane::battle::order_record_t order = unit->snapshot_order();
    EXPECT_EQ(order.active, c.snapshot_active) << c.name;
    EXPECT_EQ(order.cell, c.cell) << c.name;
    EXPECT_EQ(order.mode, 1) << c.name;
    EXPECT_EQ(order.pending_action, &pending) << c.name;
    EXPECT_EQ(order.flags, 1) << c.name;
    EXPECT_EQ(order.target.lock(), unit->get_target()) << c.name;
  }
  unit->path.target = target;
  // With the order's cell equal to the unit's own, the target alone can keep the order active, so
  // losing it must turn the snapshot off.
  unit->path.cell = unit->cell;
  target.reset();
  EXPECT_FALSE(unit->snapshot_order().active) << "the target has gone";
}

TEST_F(UnitRecordTest, AnActionRequestHoldsItsUnitWhileItLives) {
  std::weak_ptr<unit_t> weak;
  {
    auto unit = Enemy();
    weak = unit;
    const orvane::battle::action_request_t request = orvane::battle::make_action_request(weak);
    EXPECT_EQ(request.action, -1);
    EXPECT_EQ(request.flag, 0);
    EXPECT_EQ(request.unit, unit);
    // Drops the test's own reference; from here to the end of the block the request is the sole
    // owner.
    unit.reset();
    EXPECT_FALSE(weak.expired()) << "the request keeps it";
  }
  EXPECT_TRUE(weak.expired());
  // An expired unit still gives a request, but with a null unit, so the receiver has to check for
  // it.
  EXPECT_EQ(orvane::battle::make_action_request(weak).unit, nullptr);
}

}  // namespace
