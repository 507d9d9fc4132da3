// The model stage on the game's main road, frame by frame: a scenario module calls the sample's
// battle module at "model", which runs the meadow with the party and the puppet through the real
// modes, the player data and the sample pack. The puppet's swing hangs the axe with its trail and
// gives the club back at its end; the player's skill turns the camera, darkens the screen, stops,
// lunges and sounds, and its end undoes all of it.
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>

#include "battle/mode/battle_system.h"
#include "battle/units/skin/make_skin.h"
#include "battle/units/skin/model_skin.h"
#include "tests/battle/battle_road_fixture.h"

namespace {

constexpr int32_t kPuppetRace = 104;
constexpr int32_t kPuppetSwing = 9;
constexpr int32_t kSwordSkill = 6;

class ModelStage : public battle_test::BattleRoadFixture {
 protected:
  void SetUp() override { SetUpRoad("model"); }

  // Frames until the unit's action has ended, at most two seconds.
  void UntilTheActionEnds(const unit_t& unit) {
    for (int frame = 0; frame < 120 && unit.skill.action != nullptr; ++frame) Frame();
    EXPECT_EQ(unit.skill.action, nullptr);
  }
};

TEST_F(ModelStage, ThePuppetSwingsTheAxeWithATrailAndHoldsTheClubAfterwards) {
  system_t* battle = StartBattle();
  ASSERT_NE(battle, nullptr);
  ASSERT_EQ(battle->stage_number, 3);
  const std::shared_ptr<unit_t> puppet = UnitOfRace(*battle, kPuppetRace);
  ASSERT_TRUE(puppet);
  const auto skin = orvane::battle::skin_cast_to_model(puppet->body.skin);
  ASSERT_TRUE(skin) << "drawn as a model";
  EXPECT_TRUE(skin->appended.empty()) << "no weapon until it swings";
  for (int frame = 0; frame < 10; ++frame) Frame();
  ASSERT_TRUE(puppet->skill.action == nullptr);
  puppet->controller.reset();  // the test decides when it swings

  ASSERT_TRUE(puppet->start_action(kPuppetSwing, 0));
  size_t longest = 0;
  for (int frame = 0; frame < 20; ++frame) {
    Frame();
    for (const auto& trail : skin->trails) longest = std::max(longest, trail.vertices.size());
  }
  ASSERT_EQ(skin->appended.size(), 1u);
  EXPECT_EQ(skin->appended[0]->names.file, "axe");
  EXPECT_TRUE(skin->trails_enabled);
  EXPECT_GE(longest, 8u) << "a trail behind the weapon";

  UntilTheActionEnds(*puppet);
  ASSERT_EQ(skin->appended.size(), 1u);
  EXPECT_EQ(skin->appended[0]->names.file, "club");
  EXPECT_FALSE(skin->trails_enabled);
  for (int frame = 0; frame < 60; ++frame) Frame();
  EXPECT_TRUE(skin->trails.empty()) << "faded out";
  EXPECT_EQ(output_.find("error"), std::string::npos) << output_;
}

TEST_F(ModelStage, ThePlayersSkillTurnsDarkensStopsAndLungesUntilItsEnd) {
  system_t* battle = StartBattle();
  ASSERT_NE(battle, nullptr);
  const std::shared_ptr<unit_t> player = battle->player_control.unit();
  ASSERT_TRUE(player && battle->field_camera);
  for (int frame = 0; frame < 10; ++frame) Frame();
  const orvane::graphic::raw_camera_t base = *battle->field_camera->base;
  player->fgauge = player->fgauge_max;

  ASSERT_TRUE(player->start_action(kSwordSkill, 0));
  Frame();
  ASSERT_TRUE(player->skill.effects);
  EXPECT_TRUE(player->skill.effects->yaw_changed);
  EXPECT_NEAR(battle->field_camera->target->yaw, base.yaw + 0.6f, 1e-5f);
  const int32_t fade = player->skill.effects->fade_tween;
  ASSERT_NE(fade, 0);
  EXPECT_FLOAT_EQ(battle->fade.find_tween(fade)->to, 0.5f);
  bool lunged = false, stopped = false;
  for (int frame = 0; frame < 40 && player->skill.action != nullptr; ++frame) {
    Frame();
    lunged = lunged || !player->body.offsets.entries.empty();
    stopped = stopped || player->skill.freeze_time > 0.0;
  }
  EXPECT_TRUE(lunged);
  EXPECT_TRUE(stopped);
  EXPECT_LT(battle->fade.levels[3], 0.75f) << "darkened";

  UntilTheActionEnds(*player);
  EXPECT_FLOAT_EQ(battle->field_camera->target->yaw, base.yaw) << "turned back";
  const orvane::system::fade_tween_t* back = battle->fade.find_tween(fade);
  ASSERT_NE(back, nullptr);
  EXPECT_FLOAT_EQ(back->to, 1.0f);
  EXPECT_FALSE(back->keep);
  for (int frame = 0; frame < 90; ++frame) Frame();
  EXPECT_EQ(battle->fade.find_tween(fade), nullptr) << "removed once clear";
  EXPECT_FLOAT_EQ(battle->fade.levels[3], 1.0f);
  EXPECT_TRUE(player->body.offsets.entries.empty());
  EXPECT_EQ(output_.find("error"), std::string::npos) << output_;
}

}  // namespace
