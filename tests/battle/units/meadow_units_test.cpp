// The sample game's units on a battle over the meadow from the built sample pack: the player's
// swordsman made by the player placement and a kobold by the enemy placement, their derived values
// from the sample rows, and placements whose rows are missing leaving the field without a unit.
#include <gtest/gtest.h>

#include <cmath>

#include "battle/hud/target_markers.h"
#include "battle/mode/battle_system.h"
#include "battle/units/action_timelines.h"
#include "battle/units/derived_values.h"
#include "battle/units/unit_actions.h"
#include "battle/units/unit_step_driver.h"
#include "gamedata/action_tables.h"
#include "gamedata/player/user.h"
#include "script/script_vars.h"
#include "tests/battle/sample_battle_fixture.h"
#include "tests/battle/units/timeline_rows.h"

namespace {

using orvane::styled_race_id;
using orvane::battle::system_t;
using orvane::battle::unit_t;

// Each test gets a battle of its own, with the meadow from the sample pack as its current field 1.
// The tests put units on it through the player and enemy placements, then compare their values
// with the sample rows, draw target markers under them, or step a skill frame by frame. The battle
// is deleted before the base fixture is torn down; when SetUp stops early the pointer is still
// null and deleting it does nothing.
class MeadowUnits : public battle_test::SampleBattleFixture {
 protected:
  void SetUp() override {
    SampleBattleFixture::SetUp();
    if (IsSkipped() || HasFatalFailure()) return;
    battle = new system_t("battle_test");
    ASSERT_TRUE(battle->switch_field(battle->add_field(1, "meadow").first));
  }
  void TearDown() override {
    delete battle;
    SampleBattleFixture::TearDown();
  }

  system_t* battle = nullptr;
};

TEST_F(MeadowUnits, BothSampleUnitsTakeTheirDerivedValues) {
  battle->place_player_at_entrance(1);
  const std::shared_ptr<unit_t> player = battle->player_control.unit();
  ASSERT_TRUE(player);
  const auto character = player->lock_owner();
  ASSERT_TRUE(character);
  EXPECT_EQ(player->race_id(), 10);
  // The expected value is worked out from the character's own stats, so this checks that the unit
  // took over the character's result and not a fixed number.
  EXPECT_FLOAT_EQ(player->max_hp, character->max_hp(character->stats().hp));
  EXPECT_FLOAT_EQ(player->hp, player->max_hp);
  EXPECT_FLOAT_EQ(player->power, character->stats().power);
  EXPECT_EQ(player->gauge_max, 3);
  EXPECT_EQ(player->gauge, 1) << "no oracle: one step of the gauge";
  EXPECT_FLOAT_EQ(player->fgauge_max, 40) << "the sword's second gauge flag";
  EXPECT_FLOAT_EQ(player->fgauge, 0);
  EXPECT_FLOAT_EQ(player->player->attack, 10) << "btlConfig 50 at level 1";
  EXPECT_FLOAT_EQ(player->player->weapon_attack, 12);
  EXPECT_FLOAT_EQ(player->player->gauge_rate, 1.5f);
  ASSERT_EQ(player->path.normal_attack, orvane::find_actioninf(1));
  EXPECT_EQ(player->path.normal_attack->critical_effect_code, -1) << "a field written by name";
  EXPECT_TRUE(player->bonuses[16].present) << "the decoration's resistances";
  EXPECT_TRUE(player->bonuses[22].present);
  EXPECT_TRUE(player->has_bonuses);
  EXPECT_FLOAT_EQ(player->body.shadow_size, 1);
  EXPECT_TRUE(player->is_focused());

  std::shared_ptr<unit_t> kobold;
  // The new unit comes back through the last argument. With 3 as the second argument its max hp is
  // the third of the values listed below, 52.
  ASSERT_TRUE(
      battle->add_enemy(styled_race_id{101}, 3, false, 1, {}, {{20, 38}, false}, 0, &kobold));
  ASSERT_TRUE(kobold);
  EXPECT_FLOAT_EQ(kobold->max_hp, 52) << "22, 34, 52";
  EXPECT_FLOAT_EQ(kobold->hp, 52);
  EXPECT_FLOAT_EQ(kobold->power, 12);
  EXPECT_EQ(kobold->gauge_max, 0);
  EXPECT_FLOAT_EQ(kobold->fgauge, 20);
  EXPECT_EQ(kobold->path.normal_attack, orvane::find_actioninf(2)) << "its default action";
  EXPECT_FLOAT_EQ(kobold->body.shadow_size, 0.8f);
  EXPECT_EQ(kobold->bonuses, unit_t::zero_bonuses());
  EXPECT_FALSE(kobold->is_focused());
  // Both placements must have put their unit in the same list, that of the current field.
  EXPECT_EQ(battle->current_units->units().size(), 2u);
}

// A picked enemy's ring on the ground lies under its figure: the ring's middle and the point the
// figure stands on are less than a quarter cell apart, for the golem's larger footprint as for the
// one-cell ones, where the sample's stages put them.
TEST_F(MeadowUnits, APickedEnemysGroundRingLiesUnderItsFigure) {
  struct Case {
    uint32_t race;
    orvane::point_t cell;
  };
  orvane::battle::target_markers_t markers(orvane::battle::hud_layout_t{});
  const orvane::field::field_grid& grid = *battle->current_field->grid();
  for (const Case c :
       {Case{102, {25, 46}}, Case{103, {22, 45}}, Case{100, {24, 43}}, Case{101, {20, 38}}}) {
    std::shared_ptr<unit_t> enemy;
    ASSERT_TRUE(
        battle->add_enemy(styled_race_id{c.race}, 1, false, 1, {}, {c.cell, false}, 2, &enemy))
        << c.race;
    // Only the enemy just placed is passed, so the front marker is its own although the earlier
    // enemies still stand on the field.
    markers.sync({enemy});
    // The corners read below are set by this drawing call, so it has to come first.
    markers.draw_ground(true);
    ASSERT_TRUE(markers.markers.front().square_shown) << c.race;
    // Adding a quarter of each of the four corners gives the middle of the ring.
    float x = 0, z = 0;
    for (const auto& corner : markers.markers.front().bright) {
      x += corner.x / 4;
      z += corner.z / 4;
    }
    const D3DXVECTOR3 feet = enemy->skin_position();
    // Dividing by the cell's width and depth turns the offset into cells, so 0.25 means a quarter
    // cell even where cells are not square.
    EXPECT_LT(std::hypot((x - feet.x) / grid.cell_x, (z - feet.z) / grid.cell_z), 0.25f)
        << "race " << c.race << ": ring at " << x << "," << z << ", figure at " << feet.x << ","
        << feet.z;
  }
}

TEST_F(MeadowUnits, TheSampleActionsHaveTheirTimelines) {
  using orvane::battle::find_action_timeline;
  // Timelines already looked up are dropped, so the ones checked here are built anew from the
  // sample's rows.
  orvane::battle::clear_action_timelines();
  // The text lists each entry as time:type. After the bar come the time of the last type 4 entry,
  // a hit, and the number of hits: the skill hits at 0.3 and 0.5, so it ends in "0.5 2". An action
  // without a timeline still gets one "end" entry and no hits.
  struct Case {
    const char* what;
    int32_t action, race;
    const char* timeline;
  };
  const Case cases[] = {
      {"the swordsman's attack", 1, 10, "0.3:4 | 0.3 1"},
      {"its skill: camera, fade and lunge, two hits 0.2 s apart, a hit stop and a sound", 4, 10,
       "0:8 0:9 0:14 0.3:4 0.3:15 0.5:4 0.5:7 | 0.5 2"},
      {"the kobold's attack", 2, 101, "0.4:4 | 0.4 1"},
      {"its thrust, an alias of the attack", 5, 101, "0.4:4 | 0.4 1"},
      {"the puppet's swing: a weapon swap, trails on, one hit", 9, 104,
       "0:22 0.05:16 0.35:4 | 0.35 1"},
      {"an action without a timeline", 3, 102, "end:5 | 0 0"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(battle_test::TimelineText(find_action_timeline(c.action, c.race)), c.timeline)
        << c.what;
  }
  // The pointers are compared, so the alias must lead to the very same timeline and not to an
  // equal copy.
  EXPECT_EQ(find_action_timeline(5, 101), find_action_timeline(2, 0)) << "one shared timeline";
  // Entries are kept in time order, so begin() is the attack's only hit and rbegin() below is the
  // skill's last entry, its sound at 0.5 s.
  const orvane::action2_hit_t hit = find_action_timeline(1, 10)->entries.begin()->second->hit();
  EXPECT_EQ(hit.sound_text(), "*");
  EXPECT_TRUE(std::isnan(hit.reaction_rate));
  const orvane::action2inf_t* sound = find_action_timeline(4, 10)->entries.rbegin()->second;
  EXPECT_EQ(sound->event().sound_text(), "se101");
}

// The showcase's 79 effect events, 0.6 s apart, all run: the swordsman's motion for it lasts
// beyond the last, and the skill ends with that motion.
TEST_F(MeadowUnits, TheShowcaseSkillRunsEveryEventBeforeItsMotionEnds) {
  orvane::battle::clear_action_timelines();
  battle->place_player_at_entrance(1);
  const std::shared_ptr<unit_t> player = battle->player_control.unit();
  ASSERT_TRUE(player);
  const orvane::actioninf_t* showcase = orvane::find_actioninf(13);
  ASSERT_NE(showcase, nullptr);
  ASSERT_TRUE(orvane::battle::begin_approach(*player, showcase, {30, 45}, -1));
  ASSERT_EQ(player->skill.events.size(), 80u) << "the camera's event and one a code";
  // Steps the unit at 60 frames a second. The cast drops a partial frame, so a run may fall one
  // frame short, far less than the 0.2 s left on either side of the last event.
  const auto run = [&](double seconds) {
    for (int i = 0; i < static_cast<int>(seconds * 60); ++i)
      orvane::battle::update_unit(*player, 1.0 / 60);
  };
  // The codes are 0.6 s apart, so the 79th is due at 79 x 0.6 = 47.4 s: still waiting at 47.2 s
  // and gone at 47.6 s.
  run(47.2);
  EXPECT_EQ(player->skill.events.size(), 1u) << "the last code is due at 47.4 s";
  run(0.4);
  EXPECT_TRUE(player->skill.events.empty());
  EXPECT_EQ(player->skill.action, showcase) << "the skill outlives its last event";
  run(2.0);
  EXPECT_EQ(player->skill.action, nullptr) << "and ends with its motion";
}

// The race row is looked up before the enemy row: 999 has neither and fails on the first, while
// 10, the player's race, has a race row and fails on the second.
TEST_F(MeadowUnits, MissingRowsFailThePlacementAndAddNoUnit) {
  struct Case {
    uint32_t key;
    const char* message;
  };
  // Every sample race has its unit row: "no unit info." needs a table of its own.
  for (const Case& c : {Case{999, "no race info."}, Case{10, "no enemy info."}}) {
    try {
      battle->add_enemy(styled_race_id{c.key}, 1, false, 1, {}, {{2, 2}, false}, 0);
      // Reached only when the placement did not throw, which would otherwise let the case pass
      // unnoticed.
      ADD_FAILURE() << c.key;
    } catch (const std::exception& error) {
      EXPECT_STREQ(error.what(), c.message);
    }
  }
  // No character answers to this id, so the player placement has nobody to make a unit for.
  SetScriptVar("PlayerID", 30);
  try {
    battle->place_player({2, 2}, 0);
    ADD_FAILURE() << "a player without a character";
  } catch (const std::exception& error) {
    EXPECT_STREQ(error.what(), "no unit.");
  }
  // Checked after all three failures: each must throw before its unit joins the field, so none is
  // left half placed.
  EXPECT_TRUE(battle->current_units->units().empty());
}

}  // namespace
