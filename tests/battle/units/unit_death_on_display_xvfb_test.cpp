// A death as the player sees it in the whole program on a virtual display: once the sample fight's
// enemy stands on the field, it is killed; when its fall is over and its fade begins, and again half
// a second later, what the player sees is kept in artefacts/ (unit_death_fading.png: the enemy still
// there, fading; unit_death_gone.png: the enemy gone with its shadow).
#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <memory>
#include <string>

#include "battle/mode/battle_system.h"
#include "battle/units.h"
#include "core/process.h"
#include "tests/battle/battle_on_display.h"
#include "tests/scenario/program_on_display.h"

namespace {

enum StepId { kStartFight, kFadeBegins, kFadePicture, kGonePicture, kDone };

constexpr int32_t kFightRace = 101;
constexpr int kHalfSecond = 30;  // frames

std::shared_ptr<orvane::battle::unit_t> Enemy(const orvane::battle::system_t& battle) {
  if (battle.current_units == nullptr) return nullptr;
  for (const auto& unit : battle.current_units->units())
    if (unit->race_id() == kFightRace && unit->body.shadow_alpha > 0) return unit;
  return nullptr;
}

class Player : public display_test::FightPlayer<StepId> {
 public:
  Player() : FightPlayer(kStartFight, kDone, std::chrono::seconds(150)) {}

  int alpha_fading = -1;
  bool fading_picture = false, gone_picture = false, left_list = false;

 private:
  void Step() override {
    switch (step_) {
      case kStartFight: {
        if (!FightStarted()) return;
        const orvane::battle::system_t* battle = display_test::RunningBattle();
        enemy_ = Enemy(*battle);
        if (!enemy_) return;
        enemy_->kill();
        step_ = kFadeBegins;
        return;
      }
      case kFadeBegins:
        if (!(enemy_->death_time > 0.0)) return;
        step_ = kFadePicture;
        return;
      case kFadePicture:
        alpha_fading = enemy_->body.alpha;
        fading_picture =
            display_test::SaveScreenshotAs(CORVALIS_ARTEFACT_DIR, "unit_death_fading.png");
        WaitFrames(kHalfSecond + 3);  // the half second of the fade and its last step
        step_ = kGonePicture;
        return;
      case kGonePicture:
        left_list = enemy_->list == nullptr;
        gone_picture = display_test::SaveScreenshotAs(CORVALIS_ARTEFACT_DIR, "unit_death_gone.png");
        enemy_.reset();
        step_ = kDone;
        return;
      case kDone: return;
    }
  }

  std::shared_ptr<orvane::battle::unit_t> enemy_;
};

TEST(UnitDeathOnDisplayTest, AKilledEnemyFadesAndIsGoneWithItsShadow) {
  SKIP_WITHOUT_DISPLAY();
  Player player;
  display_test::PlayToTheEnd(player);
  EXPECT_GT(player.alpha_fading, 128) << "the fade has only begun";
  EXPECT_TRUE(player.left_list);
  EXPECT_TRUE(player.fading_picture);
  EXPECT_TRUE(player.gone_picture);
}

}  // namespace
