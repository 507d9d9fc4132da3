// Deaths in a battle: the fall, the fade of each kind of unit (a box slower, the focused player
// never) and its leaving the list with the battle's end test asked for; a unit without a fall
// holding its hurt pose; the focused player reviving by its rebirth bonus instead, the battle's end
// test waiting for the revival.
#include "battle/units/unit_death.h"

#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <string>

#include "battle/units/hit_point_ratios.h"
#include "battle/units/unit_step_driver.h"
#include "gamedata/item_effect_type.h"
#include "tests/battle/battle_system_fixture.h"
#include "tests/battle/units/tick_fixture.h"

namespace {

using tick_test::kSkinRace;
using tick_test::kStep;
using tick_test::timed_skin_t;

// Kills units in a small battle and steps the whole unit list until they leave it or start to
// revive. The fixture gives a unit a skin whose motions last a chosen time, so the number of
// updates between kill() and a null `list` measures the fall and the fade together. SetUp clears
// the skin tables and marks the test race as needing no loading before a skin is made; TearDown
// clears them again before the base fixture is torn down. The tests then read what a death leaves
// on the unit, its skin and the battle's end request.
class UnitDeath : public battle_test::BattleWithPlayerTest {
 protected:
  static void SetUpTestSuite() {
    SetDataRoots("BrenlowWorks\\corvalis_plus", "BrenlowWorks\\corvalis");
    tick_test::WriteTickConfig();
  }
  void SetUp() override {
    BattleWithPlayerTest::SetUp();
    if (IsSkipped()) return;
    orvane::battle::reset_skin_tables();
    orvane::battle::skin_table_for(kSkinRace).needs_loading = false;
    row_.race = kSkinRace;
  }
  void TearDown() override {
    if (!IsSkipped()) orvane::battle::reset_skin_tables();
    BattleWithPlayerTest::TearDown();
  }

  // Taking the map by value leaves the caller's table whole, which the loop over the cases still
  // asks about DAMAGE. emplace keeps a STAND the caller passed and otherwise adds one of 1.0, so
  // there is a motion to stand in before the death.
  void Dress(unit_t& unit, std::map<std::string, double> motions) {
    motions.emplace("STAND", 1.0);
    unit.info = &row_;
    unit.body.skin = std::make_shared<timed_skin_t>(&row_, std::move(motions));
    unit.body.skin->play_animation("STAND", true);
  }
  // The unit must already be owned by a shared_ptr. The pointer returned keeps it alive once the
  // list lets go, so its fields can be read after the death.
  std::shared_ptr<unit_t> Shared(unit_t* unit) {
    return std::static_pointer_cast<unit_t>(unit->shared_from_this());
  }

  orvane::battle::unitinf_t row_{};
};

TEST_F(UnitDeath, EachKindOfUnitFallsFadesAndLeaves) {
  struct Case {
    const char* what;
    int32_t race;  // 0: the focused player
    std::map<std::string, double> motions;
    double seconds;  // from the death to leaving the list
    bool fades;
  };
  const Case cases[] = {
      {"an enemy falls for 0.2 s and fades for 0.5 s", 100, {{"LOSE", 0.2}}, 0.7, true},
      {"a box fades for 1.5 s", orvane::battle::RACE_TreasureBox, {{"LOSE", 0.2}}, 1.7, true},
      {"without a fall the hurt pose is held and the fade starts at once",
       100,
       {{"DAMAGE", 0.0}},
       0.5,
       true},
      {"the focused player never fades", 0, {{"LOSE", 0.2}}, 0.7, false},
  };
  for (const Case& c : cases) {
    std::shared_ptr<unit_t> unit = c.race == 0 ? Shared(player_) : Enemy(*field_, {5, 5});
    if (c.race != 0) {
      unit->race = battle_test::Race(c.race);
      unit->system = battle_;
    }
    Dress(*unit, c.motions);
    battle_->end_check_request = 0;
    unit->kill();
    ASSERT_TRUE(unit->dying) << c.what;
    // Half a step is added to round to the nearest frame: at 60 frames a second 0.7 s is 42
    // frames, and the alpha is then sampled at frame 32, inside the last 0.5 s.
    const int expected = static_cast<int>(c.seconds / kStep + 0.5);
    int frames = 0;
    // Should the loop end before the sampling frame, -1 fails both the fading and the unfading
    // check.
    int alpha_midway = -1;
    for (; frames < 200 && unit->list != nullptr; ++frames) {
      if (frames == expected - 10) alpha_midway = unit->body.alpha;
      field_->units.update(kStep);
    }
    EXPECT_NEAR(frames, expected, 2) << c.what;
    EXPECT_TRUE(unit->death_finished) << c.what;
    EXPECT_EQ(battle_->end_check_request, 1) << c.what;
    EXPECT_EQ(unit->body.shadow_alpha, 0) << c.what;
    if (c.fades) {
      EXPECT_GT(alpha_midway, 0) << c.what;
      EXPECT_LT(alpha_midway, 255) << c.what;
      EXPECT_EQ(unit->body.alpha, 0) << c.what;
      EXPECT_FLOAT_EQ(unit->body.skin->opacity, 0.0f) << c.what;
    } else {
      EXPECT_EQ(alpha_midway, 255) << c.what;
      EXPECT_EQ(unit->body.alpha, 255) << c.what;
      EXPECT_FLOAT_EQ(unit->body.skin->opacity, 1.0f) << c.what;
    }
    if (c.motions.contains("DAMAGE")) {
      EXPECT_EQ(unit->body.skin->animation_name, "DAMAGE") << c.what;
      EXPECT_TRUE(unit->body.skin->loop) << c.what;
    }
  }
}

TEST_F(UnitDeath, TheFocusedPlayerRevivesByItsUnspentRebirth) {
  auto player = Shared(player_);
  Dress(*player, {{"RESURRECT_BEGIN", 0.5}});
  // The bonus table is part of player_t, so that object has to exist before `bonuses` can point
  // into it.
  player->player = std::make_unique<unit_t::player_t>();
  player->bonuses = player->player->bonus_table.data();
  player->bonuses[orvane::item_effect_type::rebirth].present = true;
  orvane::battle::damage_by_ratio(*player, 1.0f);
  ASSERT_TRUE(player->dying);
  field_->units.update(kStep);
  EXPECT_FALSE(player->dying);
  EXPECT_FALSE(player->death_motion_started);
  EXPECT_TRUE(player->is_resurrecting());
  EXPECT_EQ(player->body.skin->animation_name, "RESURRECT_BEGIN");
  EXPECT_EQ(player->list, &field_->units);

  // Another unit's finished death asks for the end test while the player is still down.
  battle_->end_check_request = 1;
  EXPECT_FALSE(battle_->check_end());
  EXPECT_FALSE(battle_->end_request) << "the battle is not lost while the revival runs";
  EXPECT_NE(battle_->result, -1);
  for (int frame = 0; frame < 120 && player->is_resurrecting(); ++frame)
    field_->units.update(kStep);
  EXPECT_FLOAT_EQ(player->hp, player->max_hp);
  EXPECT_TRUE(battle_->party_alive());
}

}  // namespace
