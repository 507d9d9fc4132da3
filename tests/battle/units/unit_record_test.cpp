// The unit record: both constructors with their serials, decks and gauges under each oracle kind,
// the variant-2 enemy's timer, destruction after the field has gone, and the state predicates.
#include <gtest/gtest.h>

#include <cmath>

#include "battle/field/field.h"
#include "battle/units/unit_bookkeeping.h"
#include "battle/units/unit_construction.h"
#include "tests/battle/units/units_fixture.h"

namespace {

using orvane::point_t;
using units_test::unit_t;

class UnitRecordTest : public units_test::UnitsTest {};

TEST_F(UnitRecordTest, APlayerUnitStartsFullWithTheGaugesItsOracleLeaves) {
  struct Case {
    int32_t oracle;
    int32_t gauge;
    float fgauge;
  } cases[] = {{0, 1, 0.0f}, {1, 1, 20.0f}, {2, 3, 0.0f}, {0x50003, 1, 0.0f}};
  for (const Case& c : cases) {
    const auto unit = unit_t::construct_player(nullptr, Character(), c.oracle);
    ASSERT_TRUE(unit);
    EXPECT_EQ(unit->team, 1);
    EXPECT_TRUE(unit->is_party);
    EXPECT_FLOAT_EQ(unit->hp, unit->max_hp) << c.oracle;
    EXPECT_EQ(unit->gauge_max, 3);
    EXPECT_EQ(unit->gauge, c.gauge) << c.oracle;
    EXPECT_FLOAT_EQ(unit->fgauge_max, 20.0f) << "no weapon";
    EXPECT_FLOAT_EQ(unit->fgauge, c.fgauge) << c.oracle;
    EXPECT_EQ(unit->bonuses, unit->player->bonus_table.data());
    EXPECT_EQ(unit->enemy, nullptr);
  }
}

TEST_F(UnitRecordTest, AnEnemyTakesItsRowsSerialAndSharedDecks) {
  const int32_t before = orvane::battle::unit_serial_counter();
  const auto first = Enemy(3);
  const auto second = Enemy(1, true, true);
  ASSERT_TRUE(first && second);
  EXPECT_EQ(first->serial, before + 1);
  EXPECT_EQ(second->serial, before + 2);
  EXPECT_EQ(first->team, 2);
  EXPECT_EQ(first->side, 2);
  EXPECT_EQ(first->enemy_row(), &enemy_);
  EXPECT_EQ(first->decks, second->decks) << "one enemy row, one set of decks";
  EXPECT_EQ(first->bonuses, unit_t::zero_bonuses());
  EXPECT_FLOAT_EQ(first->max_hp, 40 + 20 + 30) << "hp(3) with 10 per level";
  EXPECT_EQ(first->gauge_max, 0);
  EXPECT_FLOAT_EQ(first->fgauge, 20.0f);
  EXPECT_EQ(first->extra_timer, nullptr);
  ASSERT_NE(second->extra_timer, nullptr);
  EXPECT_EQ(*second->extra_timer, 0.0);
  EXPECT_TRUE(second->tally_variant);
  EXPECT_TRUE(second->is_special_enemy());
  EXPECT_TRUE(std::isnan(first->death_time));
  EXPECT_EQ(first->body.motion_index, 0) << "the idle motion started";
}

TEST_F(UnitRecordTest, MissingRowsMakeNoUnit) {
  EXPECT_EQ(unit_t::construct_enemy(nullptr, nullptr, &enemy_, 1, false, false, false), nullptr);
  EXPECT_EQ(unit_t::construct_enemy(nullptr, &race_, nullptr, 1, false, false, false), nullptr);
  EXPECT_EQ(unit_t::construct_player(nullptr, nullptr, 0), nullptr);
}

TEST_F(UnitRecordTest, AUnitWhoseFieldHasGoneIsDestroyedWithoutItsGrid) {
  auto unit = Enemy();
  {
    auto grid = std::make_shared<orvane::field::enter_t>(nullptr, nullptr);
    unit->grid = grid;
  }
  unit->status.poison_clock = std::make_unique<double>(1.0);
  unit->body.timers.emplace_back();
  EXPECT_NO_FATAL_FAILURE(unit.reset());
}

TEST_F(UnitRecordTest, PredicatesReadTheRecordsFields) {
  auto unit = Enemy();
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
  unit->path.target = unit;
  EXPECT_TRUE(unit->has_target());
  EXPECT_EQ(unit->get_target(), unit);
  unit->path.target.reset();

  unit->cell = {1, 1};
  unit->path.walk_next = {2, 2};
  unit->path.slide_destination = {3, 3};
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
  orvane::battle::attach_effect(*unit, {3, 9});
  ASSERT_EQ(unit->body.attached_effects.size(), 1u) << "index 0 names no effect";
  EXPECT_EQ(unit->body.attached_effects.front(), (effect_handle_t{3, 9}));

  orvane::battle::place_skin(*unit, {0, 0, 0});
  EXPECT_FALSE(unit->body.offsets.changed) << "not moved";
  orvane::battle::place_skin(*unit, {1, 0, 2});
  EXPECT_TRUE(unit->body.offsets.changed);
  unit->body.offsets.entries.emplace_back();
  orvane::battle::reset_offsets(*unit, {5, 0, 5});
  EXPECT_TRUE(unit->body.offsets.entries.empty());
  EXPECT_EQ(unit->body.offsets.point, D3DXVECTOR3(5, 0, 5));
}

}  // namespace
