// The skill effects in the whole program on a virtual display: once the sample battle has run for
// a second, the dispatcher makes hit code 1 at the first enemy and a damage popup of 1234 shows
// above it; two frames later what the player sees is kept in artefacts/
// (skill_effects_on_display.png); typing "xwon" then ends the battle.
#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <memory>
#include <string>

#include "battle/mode/battle_system.h"
#include "battle/unit.h"
#include "battle/units.h"
#include "core/process.h"
#include "platform/win32/messages.h"
#include "script/script_vars.h"
#include "services/skill_effects.h"
#include "tests/battle/battle_on_display.h"
#include "tests/scenario/program_on_display.h"

namespace {

enum StepId { kLeaveTitle, kBattleShown, kHit, kPicture, kTypeWord, kEnded, kDone };

constexpr int kOneSecond = 60;  // frames

class Player : public display_test::StepPlayer<StepId> {
 public:
  Player() : StepPlayer(kLeaveTitle, kDone, std::chrono::seconds(150)) {}

  bool hitMade = false;
  bool popupMade = false;
  bool picture = false;

 private:
  void Step() override {
    switch (step_) {
      case kLeaveTitle: OpenModule("battle", "play", kBattleShown); return;
      case kBattleShown: {
        const orvane::battle::system_t* battle = display_test::RunningBattle();
        if (battle == nullptr || battle->battle_state != orvane::battle::system_t::state_running)
          return;
        WaitFrames(kOneSecond);
        step_ = kHit;
        return;
      }
      case kHit: {
        orvane::battle::system_t* battle = display_test::RunningBattle();
        const auto enemy = battle != nullptr ? display_test::FirstEnemy(*battle) : nullptr;
        if (enemy == nullptr) return;
        const D3DXVECTOR3 at = enemy->get_overlay_position(0.0f);
        const orvane::field::field_location_t point{1, at.x, at.y, at.z};
        hitMade = battle->create_action_effect(point, point, 1.0f, 0, 1);
        popupMade = SkillEffectsServices().CreateDamagePopup(at, 1234, false);
        WaitFrames(2);
        step_ = kPicture;
        return;
      }
      case kPicture:
        picture =
            display_test::SaveScreenshotAs(CORVALIS_ARTEFACT_DIR, "skill_effects_on_display.png");
        step_ = kTypeWord;
        return;
      case kTypeWord: Act("type xwon", kEnded); return;
      case kEnded:
        if (display_test::RunningBattle() != nullptr || GetScriptVar("BattleRunning") != 0) return;
        step_ = kDone;
        return;
      case kDone: return;
    }
  }
};

TEST(SkillEffectsOnDisplayTest, HitAndDamagePopupShowOverTheSampleBattle) {
  SKIP_WITHOUT_DISPLAY();
  Player player;
  display_test::PlayToTheEnd(player);
  EXPECT_TRUE(player.hitMade);
  EXPECT_TRUE(player.popupMade);
  EXPECT_TRUE(player.picture);
}

}  // namespace
