// The battle's display in the whole program on a virtual display: once the title is left, the
// battle module's "play" entry starts the sample's stage 1; two seconds into the battle what the
// player sees is kept in artefacts/ (battle_hud_on_display.png: the status panel, the command bar
// and the item box over the field, the swordsman's portrait within the panel's frame), then with the player's HP brought down to 7 the panel again
// (battle_hud_low_hp.png: the number clear of the short bar) and back to full; typing "xwon" ends
// the battle won, "BtlResult" becomes 1 and the module goes on to its end, which clears
// "BattleRunning".
#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <string>

#include "battle/hud/hud.h"
#include "battle/mode/battle_system.h"
#include "core/process.h"
#include "platform/win32/messages.h"
#include "script/script_vars.h"
#include "tests/battle/battle_on_display.h"
#include "tests/scenario/program_on_display.h"

namespace {

enum StepId {
  kLeaveTitle,
  kBattleShown,
  kPicture,
  kLowHp,
  kLowHpPicture,
  kTypeWord,
  kEnded,
  kDone
};

constexpr int kTwoSeconds = 120;  // frames

// The panel's portrait is a picture drawn wholly inside its frame.
bool PortraitInFrame(orvane::battle::status_panel_t& panel) {
  if (panel.portrait.empty() || panel.frame.empty()) return false;
  const auto [left, top, right, bottom] = panel.portrait.bounds();
  const auto [frame_left, frame_top, frame_right, frame_bottom] = panel.frame.bounds();
  return left >= frame_left && top >= frame_top && right <= frame_right && bottom <= frame_bottom;
}

class Player : public display_test::StepPlayer<StepId> {
 public:
  Player() : StepPlayer(kLeaveTitle, kDone, std::chrono::seconds(150)) {}

  bool panelsShown = false;
  bool portraitInFrame = false;
  bool picture = false;
  bool lowHpPicture = false;
  int32_t result = 0;

 private:
  void Step() override {
    switch (step_) {
      case kLeaveTitle: OpenModule("battle", "play", kBattleShown); return;
      case kBattleShown: {
        const orvane::battle::system_t* battle = display_test::RunningBattle();
        if (battle == nullptr || battle->battle_state != orvane::battle::system_t::state_running ||
            battle->hud == nullptr)
          return;
        panelsShown = battle->hud->status_panel.unit != nullptr && battle->hud->command_bar.shown &&
                      battle->hud->item_box.shown;
        portraitInFrame = PortraitInFrame(battle->hud->status_panel);
        WaitFrames(kTwoSeconds);
        step_ = kPicture;
        return;
      }
      case kPicture:
        picture =
            display_test::SaveScreenshotAs(CORVALIS_ARTEFACT_DIR, "battle_hud_on_display.png");
        step_ = kLowHp;
        return;
      case kLowHp: {
        orvane::battle::system_t* battle = display_test::RunningBattle();
        if (battle == nullptr) return;
        battle->hud->status_panel.unit->set_hp(7.0f);
        WaitFrames(15);  // the gauge falls in a fifth of a second; the kobold may bite meanwhile
        step_ = kLowHpPicture;
        return;
      }
      case kLowHpPicture: {
        lowHpPicture =
            display_test::SaveScreenshotAs(CORVALIS_ARTEFACT_DIR, "battle_hud_low_hp.png");
        // Back to full health: at 7 a bite while the word is typed would end the fight lost.
        orvane::battle::system_t* battle = display_test::RunningBattle();
        if (battle == nullptr) return;
        const auto& unit = battle->hud->status_panel.unit;
        unit->set_hp(unit->max_hp);
        step_ = kTypeWord;
        return;
      }
      case kTypeWord: Act("type xwon", kEnded); return;
      case kEnded:
        if (display_test::RunningBattle() != nullptr || GetScriptVar("BattleRunning") != 0) return;
        result = GetScriptVar("BtlResult");
        step_ = kDone;
        return;
      case kDone: return;
    }
  }
};

TEST(BattleHudOnDisplayTest, ThePanelsShowAndXwonEndsTheBattleWon) {
  SKIP_WITHOUT_DISPLAY();
  Player player;
  display_test::PlayToTheEnd(player);
  EXPECT_TRUE(player.panelsShown);
  EXPECT_TRUE(player.portraitInFrame);
  EXPECT_TRUE(player.picture);
  EXPECT_TRUE(player.lowHpPicture);
  EXPECT_EQ(player.result, 1);
}

}  // namespace
