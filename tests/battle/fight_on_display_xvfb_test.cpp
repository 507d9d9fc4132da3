// The sample fight fought in the whole program on a virtual display by clicks alone: once the
// battle's module runs at "fight", whenever the swordsman stands idle the pointer goes onto a
// standing kobold and clicks it, which walks him up to it and swings his sword, until the kobold and
// the halves it splits into have fallen and the script reads a win. Pictures in artefacts/: the
// swordsman on his way (fight_walk.png), just after his first swing hit (fight_attack.png) and both
// units side by side once the kobold has been struck, each over its shadow (fight_mid.png).
#include <gtest/gtest.h>

#include <chrono>
#include <memory>
#include <string>

#include "battle/mode/battle_system.h"
#include "battle/unit.h"
#include "script/script_vars.h"
#include "tests/battle/battle_on_display.h"
#include "tests/scenario/program_on_display.h"

namespace {

enum StepId { kStartFight, kPoint, kPress, kRelease, kWatch, kEnded, kDone };

constexpr int kSecond = 60;  // frames
constexpr int kMostInputs = 60;

using orvane::battle::unit_t;

class Player : public display_test::FightPlayer<StepId> {
 public:
  Player() : FightPlayer(kStartFight, kDone, std::chrono::seconds(240)) {}

  int clicks = 0;
  int attacks = 0;
  bool walked = false;
  bool enemiesFell = false;
  int32_t result = 0;
  int pictures = 0;

 private:
  void EveryFrame() override {
    orvane::battle::system_t* battle = display_test::RunningBattle();
    if (battle == nullptr || step_ < kPoint || step_ == kEnded) return;
    const std::shared_ptr<unit_t> player = battle->player_control.unit();
    const std::shared_ptr<unit_t> enemy = display_test::StandingEnemy(*battle);
    if (!player) return;
    if (player->path.walking && !walked) {
      walked = true;
      walkFrames_ = 0;
    }
    // A few frames into the walk, and just after the first swing that lasts that long has hit.
    if (walked && ++walkFrames_ == 12) Picture("fight_walk.png");
    const bool attacking = player->skill.action != nullptr && player->skill.action->id == 1;
    if (attacking && !attacking_) ++attacks;
    attacking_ = attacking;
    if (attacking && !swingPictured_ && player->skill.elapsed >= 0.32) {
      swingPictured_ = true;
      Picture("fight_attack.png");
    }
    // Mid-fight: both standing side by side once a kobold has been struck.
    if (!midPictured_ && enemy && enemy->hp < enemy->max_hp && !player->knocked &&
        !player->is_moving()) {
      midPictured_ = true;
      Picture("fight_mid.png");
    }
    if (attacks > 0 && !enemy) enemiesFell = true;
  }

  void Step() override {
    orvane::battle::system_t* battle = display_test::RunningBattle();
    switch (step_) {
      case kStartFight:
        if (!FightStarted()) return;
        WaitFrames(kSecond / 2);
        step_ = kPoint;
        return;
      case kPoint: {
        if (Ended(battle)) return;
        const auto enemy = display_test::StandingEnemy(*battle);
        const auto player = battle->player_control.unit();
        if (!Idle(*player)) return;
        const POINT at = display_test::CellOnScreen(*battle, *enemy);
        Act(display_test::MoveToClient(window_, at.x, at.y), kPress);
        return;
      }
      // The button is held until the battle has read it down.
      case kPress:
        ++clicks;
        Act("mousedown 1", kRelease);
        return;
      case kRelease: Act("mouseup 1", kWatch); return;
      case kWatch: {
        if (Ended(battle)) return;
        const auto player = battle->player_control.unit();
        // The next click once the order or the swing it started is done.
        if (Idle(*player) && ++idleFrames_ >= 3) {
          idleFrames_ = 0;
          step_ = clicks < kMostInputs ? kPoint : kEnded;
        }
        return;
      }
      case kEnded:
        if (const std::optional<int32_t> ended = display_test::FightResult()) {
          result = *ended;
          step_ = kDone;
        }
        return;
      case kDone: return;
    }
  }

  // The battle is over or no enemy stands: nothing more to click.
  bool Ended(orvane::battle::system_t* battle) {
    if (battle != nullptr && display_test::StandingEnemy(*battle) &&
        battle->battle_state == orvane::battle::system_t::state_running)
      return false;
    step_ = kEnded;
    return true;
  }

  static bool Idle(const unit_t& player) {
    return player.skill.action == nullptr && !player.is_moving() && !player.acting &&
           !player.knocked;
  }

  void Picture(const char* name) {
    pictures += display_test::SaveScreenshotAs(CORVALIS_ARTEFACT_DIR, name) ? 1 : 0;
  }

  bool attacking_ = false;
  bool midPictured_ = false;
  int walkFrames_ = 0;
  bool swingPictured_ = false;
  int idleFrames_ = 0;
};

TEST(BattleFightOnDisplayTest,
     ClicksAloneOnTheKoboldWalkUpStrikeUntilItsHalvesFallAndTheScriptReadsAWin) {
  SKIP_WITHOUT_DISPLAY();
  Player player;
  display_test::PlayToTheEnd(player);
  EXPECT_TRUE(player.walked);
  EXPECT_GE(player.clicks, 1);
  EXPECT_TRUE(player.enemiesFell) << player.clicks << " clicks, " << player.attacks << " attacks";
  EXPECT_EQ(player.result, 1);
  // A critical first blow can fell the kobold before it splits: then no kobold stood struck beside
  // him, and the picture of that moment is not taken.
  const bool felledAtOnce = player.attacks == 1;
  if (!felledAtOnce) {
    EXPECT_GE(player.attacks, 2) << player.clicks << " clicks";
  }
  EXPECT_EQ(player.pictures, felledAtOnce ? 2 : 3) << player.attacks << " attacks";
}

}  // namespace
