// The showcase in the whole program on a virtual display: in the sample's "showcase" battle the
// player's showcase skill (action 13) plays every effect code in turn at the enemy, 0.6 s apart,
// from its own timeline; what the player sees 0.2 s after one code of each group is kept in
// artefacts/ as showcase_<first>_<last>.png.
#include <gtest/gtest.h>

#include <string>

#include "battle/units/unit_actions.h"
#include "gamedata/action_tables.h"
#include "tests/efEffect/codes_on_display.h"

namespace {

constexpr int32_t kShowcaseAction = 13;
constexpr size_t kCodes = 79;
constexpr double kSpacing = 0.6;  // seconds from one code to the next, the first after one spacing

// Each group's picture follows a code whose effect still shows 0.2 s on (the slashes of codes 6,
// 8, 10 and 12 are gone by then).
struct code_group_t {
  int32_t first, last, shown;
};
constexpr code_group_t kGroups[] = {
    {0, 16, 5}, {17, 30, 23}, {31, 49, 40}, {50, 63, 56}, {64, 78, 69}};

enum ShowcaseStep { kLeaveTitle, kBattleShown, kSkill, kPicture, kSkillEnds, kEnded, kDone };

class ShowcasePlayer : public display_test::StepPlayer<ShowcaseStep> {
 public:
  ShowcasePlayer() : StepPlayer(kLeaveTitle, kDone, std::chrono::seconds(300)) {}

  bool began = false;
  size_t scheduled = 0;     // the skill's events when it began
  size_t leftAtItsEnd = 0;  // its events not yet carried out when it ended
  bool endedAfterLastCode = false;
  int pictures = 0;

 private:
  // The effects' time since the skill began.
  double Elapsed() const {
    const auto* watch = dynamic_cast<const display_test::EffectStopwatch*>(FindEffect(stopwatch_));
    return watch != nullptr ? watch->localTime : 0.0;
  }
  static std::shared_ptr<orvane::battle::unit_t> Player() {
    orvane::battle::system_t* battle = display_test::RunningBattle();
    return battle != nullptr ? battle->player_control.unit() : nullptr;
  }

  // Watches the skill's queue every frame: what is still waiting when the skill is gone was dropped.
  void EveryFrame() override {
    if (!began || skillOver_) return;
    const auto player = Player();
    if (player == nullptr) return;
    if (player->skill.action == orvane::find_actioninf(kShowcaseAction)) {
      waiting_ = player->skill.events.size();
      return;
    }
    skillOver_ = true;
    leftAtItsEnd = waiting_;
    endedAfterLastCode = Elapsed() >= kSpacing * kCodes;
  }

  void Step() override {
    switch (step_) {
      case kLeaveTitle:
        if (!LeaveTitleForScript()) return;
        ScenarioServices().ExecScript("battle", "showcase");
        step_ = kBattleShown;
        return;
      case kBattleShown: {
        orvane::battle::system_t* battle = display_test::RunningBattle();
        if (!display_test::FightShown(battle)) return;
        // The enemy stands still: left to its controller it would fell the idle player.
        display_test::FirstEnemy(*battle)->controller.reset();
        // The pointer, which the battle draws, goes aside so that it hides no effect.
        Act(display_test::MoveToClient(window_, 120, 300), kSkill);
        WaitFrames(kFramesPerSecond);
        return;
      }
      case kSkill: {
        orvane::battle::system_t* battle = display_test::RunningBattle();
        const auto enemy = battle != nullptr ? display_test::FirstEnemy(*battle) : nullptr;
        const auto player = Player();
        if (enemy == nullptr || player == nullptr) return;
        began = orvane::battle::begin_approach(*player, orvane::find_actioninf(kShowcaseAction),
                                               enemy->cell, -1);
        if (!began) {
          Act("type xwon", kEnded);
          return;
        }
        scheduled = player->skill.events.size();
        stopwatch_ = EffectHandleOf(*new display_test::EffectStopwatch());
        step_ = kPicture;
        return;
      }
      case kPicture: {
        const code_group_t& group = kGroups[next_];
        if (Elapsed() < kSpacing * (group.shown + 1) + 0.2) return;
        const std::string name =
            "showcase_" + std::to_string(group.first) + "_" + std::to_string(group.last) + ".png";
        pictures += display_test::SaveScreenshotAs(CORVALIS_ARTEFACT_DIR, name.c_str());
        if (++next_ == std::size(kGroups)) step_ = kSkillEnds;
        return;
      }
      case kSkillEnds:
        if (!skillOver_ && Elapsed() < kSpacing * (kCodes + 5)) return;
        Act("type xwon", kEnded);
        return;
      case kEnded:
        if (display_test::RunningBattle() != nullptr || GetScriptVar("BattleRunning") != 0) return;
        step_ = kDone;
        return;
      case kDone: return;
    }
  }

  size_t next_ = 0;
  size_t waiting_ = 0;
  bool skillOver_ = false;
  effect_handle_t stopwatch_{-1, 0};
};

TEST(ShowcaseOnDisplayTest, TheShowcaseSkillPlaysEveryCodeAtTheEnemy) {
  SKIP_WITHOUT_DISPLAY();
  ShowcasePlayer player;
  display_test::PlayToTheEnd(player);
  ASSERT_TRUE(player.began) << "the showcase skill began at the enemy";
  EXPECT_EQ(player.scheduled, kCodes + 1) << "the camera's event and one a code";
  EXPECT_EQ(player.pictures, int(std::size(kGroups)));
  EXPECT_TRUE(player.endedAfterLastCode) << "the skill's motion outlives its last code";
  EXPECT_EQ(player.leftAtItsEnd, 0u) << "every code was shown, none dropped at the skill's end";
}

}  // namespace
