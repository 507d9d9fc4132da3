// The sample's first fight as a newcomer fights it, in the whole program on a virtual display: he
// knows only that the kobold is to be clicked, so he presses the left button on it where it is
// drawn and keeps the button down, the pointer following the kobold as it moves, letting go and
// pressing again now and then (every two seconds) as a restless hand does, without waiting for
// the swordsman. The fight must have been drawn before it ends, and the newcomer must win within
// a minute of the fight's time; the notice of what the fight brought then shows
// (artefacts/sample_fight_won.png) and his one click closes it. The run's outcome and times go to the test's output, for
// docs/sample-fight.md.
// A lost fight's page stands its three seconds of the game's time and turns by itself, though a
// click and Space meant for the fight land on it.
#include <gtest/gtest.h>

#include <chrono>
#include <cstdio>
#include <memory>
#include <string>

#include "battle/mode/battle_system.h"
#include "battle/unit.h"
#include "core/process.h"
#include "scenario/message_page_reveal.h"
#include "scenario/message_state.h"
#include "script/script_stack.h"
#include "script/script_vars.h"
#include "shell/frame_loop.h"
#include "tests/battle/battle_on_display.h"
#include "tests/scenario/program_on_display.h"

namespace {

enum StepId { kFight, kEnded, kDone };

constexpr int kSecond = 60;  // frames
constexpr int kHeldFrames = 2 * kSecond;
constexpr int kFollowFrames = kSecond / 4;

using orvane::battle::unit_t;

class Newcomer : public display_test::StepPlayer<StepId> {
 public:
  Newcomer() : StepPlayer(kFight, kDone, std::chrono::seconds(240)) { LeaveOpeningFightToPlayer(); }

  int presses = 0;
  int fightFrames = 0;       // frames of the fight drawn, from its first
  double fightSeconds = 0;   // the game's time over those frames
  double firstPressAt = -1;  // seconds into the fight
  bool endedBeforeDrawn = false;
  int noticeClicks = 0;  // on the quest result notice that shows what the fight brought
  bool noticeShot = false;
  int32_t result = -99;

 private:
  void EveryFrame() override {
    orvane::battle::system_t* battle = display_test::RunningBattle();
    if (battle != nullptr) battleSeen_ = true;
    if (display_test::FightShown(battle)) {
      ++fightFrames;
      fightSeconds += LastFrameStep();
    }
    if (battle == nullptr && battleSeen_ && fightFrames == 0) endedBeforeDrawn = true;
  }

  void Step() override {
    if (window_.empty()) {
      window_ = display_test::FocusProgramWindow();
      return;
    }
    orvane::battle::system_t* battle = display_test::RunningBattle();
    switch (step_) {
      case kFight: Fight(battle); return;
      case kEnded:
        if (display_test::OutcomeNotice() != nullptr && noticeClicks < 3) {
          if (!noticeShot) {  // he reads it for a second
            noticeShot = display_test::SaveScreenshotAs(CORVALIS_ARTEFACT_DIR, "sample_fight_won");
            WaitFrames(kSecond);
            return;
          }
          ++noticeClicks;
          Act(display_test::MoveToClient(window_, 512, 300) + " click 1", kEnded);
          return;
        }
        if (const std::optional<int32_t> ended = display_test::FightResult()) {
          result = *ended;
          step_ = kDone;
        }
        return;
      case kDone: return;
    }
  }

  void Fight(orvane::battle::system_t* battle) {
    if (endedBeforeDrawn || (battle == nullptr && fightFrames > 0)) {
      LetGo();
      step_ = kEnded;
      return;
    }
    if (!display_test::FightShown(battle)) return;
    const std::shared_ptr<unit_t> enemy = display_test::StandingEnemy(*battle);
    if (!enemy || battle->battle_state != orvane::battle::system_t::state_running) {
      LetGo();
      step_ = kEnded;
      return;
    }
    const POINT at = display_test::CellOnScreen(*battle, *enemy);
    const std::string onKobold = display_test::MoveToClient(window_, at.x, at.y);
    if (!held_) {
      ++presses;
      if (firstPressAt < 0) firstPressAt = fightSeconds;
      held_ = true;
      heldSince_ = fightFrames;
      Act(onKobold + " mousedown 1", kFight);
    } else if (fightFrames - heldSince_ >= kHeldFrames) {
      LetGo();
    } else {
      Act(onKobold, kFight);
    }
    WaitFrames(kFollowFrames);
  }

  void LetGo() {
    if (!held_) return;
    held_ = false;
    Act("mouseup 1", step_);
  }

  bool battleSeen_ = false;
  bool held_ = false;
  int heldSince_ = 0;
};

TEST(SampleFightOnDisplayTest, ANewcomerHoldingTheButtonOnTheKoboldWinsWithinAMinute) {
  SKIP_WITHOUT_DISPLAY();
  setenv("SDL_AUDIODRIVER", "dummy", 0);
  Newcomer player;
  EXPECT_EQ(display_test::RunSampleProgram([&] { player.Frame(); }), 0);
  std::printf(
      "newcomer: result %d after %.1f s of fight (%d frames), %d presses, first at %.1f s\n",
      player.result, player.fightSeconds, player.fightFrames, player.presses, player.firstPressAt);
  EXPECT_FALSE(player.endedBeforeDrawn);
  EXPECT_EQ(player.result, 1) << player.presses << " presses";
  EXPECT_LT(player.fightSeconds, 60.0);
  EXPECT_TRUE(player.noticeShot) << "the won fight's notice, in artefacts/";
  EXPECT_EQ(player.noticeClicks, 1) << "one click closes it";
}

// The fight lost at once by the battle's word; on its page, a click on the field and Space.
enum LoserStepId { kLoseFight, kDefeatPage, kAfterClick, kAfterInputs, kTitleBack, kLoserDone };

class Loser : public display_test::StepPlayer<LoserStepId> {
 public:
  Loser() : StepPlayer(kLoseFight, kLoserDone, std::chrono::seconds(150)) {
    LeaveOpeningFightToPlayer();
  }

  double pageSeconds = 0;  // the game's time the defeat page stood
  bool inputsSent = false;
  bool keptThroughInputs = false;

 private:
  static bool DefeatPageUp() {
    const char* module = GetCurrentScriptName();
    return module != nullptr && std::string(module) == "battle" && IsTopProcess("Script") &&
           TheMessageState.lineCount > 0 && TheMessageState.textShown;
  }
  void EveryFrame() override {
    if (DefeatPageUp()) pageSeconds += LastFrameStep();
  }
  void Step() override {
    switch (step_) {
      case kLoseFight:
        if (!IsTopProcess("battle")) return;
        window_ = display_test::FocusProgramWindow();
        if (window_.empty()) return;
        Act("type xfail", kDefeatPage);
        return;
      case kDefeatPage:
        if (!DefeatPageUp() || !IsRevealDone()) return;
        inputsSent = true;
        Act(display_test::MoveToClient(window_, 512, 300) + " click 1", kAfterClick);
        return;
      case kAfterClick:
        keptThroughInputs = DefeatPageUp();
        Act("key --window " + window_ + " space", kAfterInputs);
        return;
      case kAfterInputs:
        keptThroughInputs = keptThroughInputs && DefeatPageUp();
        step_ = kTitleBack;
        return;
      case kTitleBack:
        if (FindProcess("Title") != nullptr) step_ = kLoserDone;
        return;
      case kLoserDone: return;
    }
  }
};

TEST(SampleFightOnDisplayTest, TheDefeatPageStandsItsSecondsThroughTheFightsClicksAndKeys) {
  SKIP_WITHOUT_DISPLAY();
  setenv("SDL_AUDIODRIVER", "dummy", 0);
  Loser player;
  EXPECT_EQ(display_test::RunSampleProgram([&] { player.Frame(); }), 0);
  ASSERT_EQ(player.step_, kLoserDone) << "the title after the defeat page";
  EXPECT_TRUE(player.inputsSent);
  EXPECT_TRUE(player.keptThroughInputs) << "a click or Space took the defeat page away";
  EXPECT_GE(player.pageSeconds, 3.0) << "the page's own seconds";
}

}  // namespace
