// The model stage as the player sees it in the whole program on a virtual display: once the title
// is left, the battle module's "model" entry starts the sample's model stage; once the puppet stands
// as a model, it swings, and mid-swing what the player sees is kept in artefacts/
// (model_unit_mid_attack.png: the puppet with the axe and its trail); then the player's skill runs
// and a picture is kept during it (model_unit_player_skill.png: the turned, darkened view).
#include <gtest/gtest.h>

#include <chrono>
#include <memory>
#include <string>

#include "battle/mode/battle_system.h"
#include "battle/units.h"
#include "battle/units/skin/make_skin.h"
#include "battle/units/skin/model_skin.h"
#include "services/scenario.h"
#include "tests/battle/battle_on_display.h"
#include "tests/scenario/program_on_display.h"

namespace {

enum StepId { kLeaveTitle, kModelShown, kSwing, kSwingPicture, kSkill, kSkillPicture, kDone };

constexpr int32_t kPuppetRace = 104;
constexpr int32_t kPuppetSwing = 9;
constexpr int32_t kSwordSkill = 6;

std::shared_ptr<orvane::battle::unit_t> Puppet(const orvane::battle::system_t& battle) {
  if (battle.current_units == nullptr) return nullptr;
  for (const auto& unit : battle.current_units->units())
    if (unit && unit->race_id() == kPuppetRace) return unit;
  return nullptr;
}

class Player : public display_test::StepPlayer<StepId> {
 public:
  Player() : StepPlayer(kLeaveTitle, kDone, std::chrono::seconds(150)) {}

  bool model_shown = false;
  bool trail_shown = false;
  bool skill_ran = false;
  bool pictures = true;

 private:
  void Step() override {
    orvane::battle::system_t* battle = display_test::RunningBattle();
    switch (step_) {
      case kLeaveTitle:
        if (!LeaveTitleForScript()) return;
        ScenarioServices().ExecScript("battle", "model");
        step_ = kModelShown;
        return;
      case kModelShown: {
        const auto puppet = battle != nullptr ? Puppet(*battle) : nullptr;
        if (!puppet || !orvane::battle::skin_cast_to_model(puppet->body.skin)) return;
        model_shown = true;
        puppet->controller.reset();  // it swings when the test says
        WaitFrames(30);
        step_ = kSwing;
        return;
      }
      case kSwing: {
        const auto puppet = Puppet(*battle);
        if (puppet->start_action(kPuppetSwing, 0)) {
          WaitFrames(12);
          step_ = kSwingPicture;
        }
        return;
      }
      case kSwingPicture: {
        const auto skin = orvane::battle::skin_cast_to_model(Puppet(*battle)->body.skin);
        for (const auto& trail : skin->trails) trail_shown = trail_shown || trail.triangles > 0;
        pictures =
            display_test::SaveScreenshotAs(CORVALIS_ARTEFACT_DIR, "model_unit_mid_attack.png") &&
            pictures;
        WaitFrames(60);
        step_ = kSkill;
        return;
      }
      case kSkill: {
        const auto& player = battle->player_control.unit();
        player->fgauge = player->fgauge_max;
        skill_ran = player->start_action(kSwordSkill, 0);
        WaitFrames(18);
        step_ = kSkillPicture;
        return;
      }
      case kSkillPicture:
        pictures =
            display_test::SaveScreenshotAs(CORVALIS_ARTEFACT_DIR, "model_unit_player_skill.png") &&
            pictures;
        step_ = kDone;
        return;
      case kDone: return;
    }
  }
};

TEST(ModelSkinOnDisplayTest, ThePuppetSwingsWithATrailAndThePlayersSkillDarkensTheView) {
  SKIP_WITHOUT_DISPLAY();
  Player player;
  display_test::PlayToTheEnd(player);
  EXPECT_TRUE(player.model_shown);
  EXPECT_TRUE(player.trail_shown);
  EXPECT_TRUE(player.skill_ran);
  EXPECT_TRUE(player.pictures);
}

}  // namespace
