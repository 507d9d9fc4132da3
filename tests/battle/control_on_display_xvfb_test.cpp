// The player's control of the sample fight in the whole program on a virtual display, the enemy
// held on its cell: the pointer over the enemy marks it and turns the cursor into the enemy shape
// (3); the pointer on the skill slot and a click there neither move the player nor, with an empty
// gauge, use the skill; Escape opens the pause panel over the dimmed field and closes it again.
// Pictures of each in artefacts/ (battle_control_enemy.png, battle_control_skill.png,
// battle_control_pause.png); "xwon" ends it.
#include <gtest/gtest.h>

#include <chrono>
#include <cmath>
#include <cstdlib>
#include <string>

#include "battle/hud/hud.h"
#include "battle/mode/battle_system.h"
#include "battle/unit.h"
#include "battle/units.h"
#include "core/process.h"
#include "platform/win32/messages.h"
#include "script/script_vars.h"
#include "tests/battle/battle_on_display.h"
#include "tests/scenario/program_on_display.h"

namespace {

enum StepId {
  kStartFight,
  kPointEnemy,
  kEnemyMarked,
  kPointSkill,
  kClickSkill,
  kClicked,
  kPause,
  kPauseUp,
  kPaused,
  kUnpause,
  kUnpaused,
  kEnded,
  kDone
};

constexpr int kSecond = 60;  // frames

class Player : public display_test::FightPlayer<StepId> {
 public:
  Player() : FightPlayer(kStartFight, kDone, std::chrono::seconds(180)) {}

  bool enemyMarked = false;
  int32_t cursorOverEnemy = 0;
  int32_t selectedOverSkill = -1;
  bool stayed = false;
  bool skillUnused = false;
  bool pauseOpened = false;
  bool pauseClosed = false;
  int pictures = 0;

 private:
  void Step() override {
    orvane::battle::system_t* battle = display_test::RunningBattle();
    const bool needs_battle = step_ != kStartFight && step_ != kEnded && step_ != kDone;
    if (needs_battle && battle == nullptr) return;
    switch (step_) {
      case kStartFight:
        if (!FightStarted()) return;
        // The kobold is held where it stands: it would come up and knock the player off his cell,
        // and only the player's own control may move him here.
        display_test::FirstEnemy(*battle)->controller.reset();
        WaitFrames(kSecond);
        step_ = kPointEnemy;
        return;
      case kPointEnemy: {
        const POINT at = display_test::CellOnScreen(*battle, *display_test::FirstEnemy(*battle));
        Act(display_test::MoveToClient(window_, at.x, at.y), kEnemyMarked);
        return;
      }
      case kEnemyMarked:
        enemyMarked = !battle->picked_units.empty();
        cursorOverEnemy = battle->cursor_shape;
        Picture("battle_control_enemy.png");
        step_ = kPointSkill;
        return;
      case kPointSkill: {
        const orvane::battle::command_bar_t& bar = battle->hud->command_bar;
        const float x = bar.x0 + 35 * bar.s * 5;
        const auto player = battle->player_control.unit();
        playerCell_ = player->cell;
        Act(display_test::MoveToClient(window_, static_cast<int>(std::lround(x)),
                                       static_cast<int>(std::lround(bar.y0))),
            kClickSkill);
        return;
      }
      case kClickSkill:
        selectedOverSkill = battle->player_control.selected_slot;
        Act("click 1", kClicked);
        return;
      case kClicked: {
        const auto player = battle->player_control.unit();
        stayed = player->cell == playerCell_ && !player->path.active;
        skillUnused = player->skill.action == nullptr;
        Picture("battle_control_skill.png");
        step_ = kPause;
        return;
      }
      // The key is held until the battle has read it down: it reads the keyboard once a frame.
      case kPause: Act("keydown Escape", kPauseUp); return;
      case kPauseUp: Act("keyup Escape", kPaused); return;
      case kPaused:
        pauseOpened = battle->pause_open;
        WaitFrames(kSecond / 2);
        step_ = kUnpaused;
        return;
      case kUnpaused:
        if (!pausePictured_) {
          Picture("battle_control_pause.png");
          pausePictured_ = true;
          Act("keydown Escape", kUnpause);
          return;
        }
        pauseClosed = !battle->pause_open;
        Act("type xwon", kEnded);
        return;
      case kUnpause: Act("keyup Escape", kUnpaused); return;
      case kEnded:
        if (!display_test::FightOver()) return;
        step_ = kDone;
        return;
      case kDone: return;
    }
  }

  void Picture(const char* name) {
    pictures += display_test::SaveScreenshotAs(CORVALIS_ARTEFACT_DIR, name) ? 1 : 0;
  }

  orvane::point_t playerCell_;
  bool pausePictured_ = false;
};

TEST(BattleControlOnDisplayTest, TheEnemyIsMarkedTheSkillSlotClickStaysAndEscapePauses) {
  SKIP_WITHOUT_DISPLAY();
  Player player;
  display_test::PlayToTheEnd(player);
  EXPECT_TRUE(player.enemyMarked);
  EXPECT_EQ(player.cursorOverEnemy, 3);
  EXPECT_EQ(player.selectedOverSkill, 5) << "the pointer on the skill slot selects it";
  EXPECT_TRUE(player.stayed);
  EXPECT_TRUE(player.skillUnused);
  EXPECT_TRUE(player.pauseOpened);
  EXPECT_TRUE(player.pauseClosed);
  EXPECT_EQ(player.pictures, 3);
}

}  // namespace
