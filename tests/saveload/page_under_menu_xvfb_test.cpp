// The whole program on a virtual display: the sample scene's pages turn by themselves, but not under
// a menu of the menu layer. With a page shown, the save screen its SAVE button opens, then F6's
// system menu, each stays open for twice a page's seconds; the page shown and the pages counted
// (what a save made there holds) stay as they were under both.
#include <gtest/gtest.h>

#include <chrono>

#include "scenario/message_state.h"
#include "script/script_vars.h"
#include "services/save_menus.h"
#include "tests/scenario/program_on_display.h"

namespace {

enum StepId { kPageShown, kUnderSaveScreen, kSystemMenuAsked, kUnderSystemMenu, kDone };

class PageUnderMenuPlayer : public display_test::StepPlayer<StepId> {
 public:
  PageUnderMenuPlayer() : StepPlayer(kPageShown, kDone, std::chrono::seconds(120)) {
    LeaveNoticesToPlayer();
  }

  static constexpr int kMenuSeconds = 6;  // twice the sample page's seconds
  struct Seen {
    int32_t page = -1;
    int32_t counted = -1;
    bool operator==(const Seen&) const = default;
  };
  Seen before, underSaveScreen, underSystemMenu;

 private:
  static Seen Now() { return {GetScriptVar("ScenePage"), TheMessageState.pageCounter}; }

  void Step() override {
    save_menus_services& menus = SaveMenusServices();
    switch (step_) {
      case kPageShown:
        if (!ScenePageWithTimeToSpare(1000)) return;
        before = Now();
        if (!menus.open_save_menu(0)) return GiveUp();  // what SAVE does
        step_ = kUnderSaveScreen;
        WaitFrames(kMenuSeconds * kFramesPerSecond);
        return;
      case kUnderSaveScreen:
        underSaveScreen = Now();
        menus.close_all_menus(false);
        Act("key F6", kSystemMenuAsked);
        return;
      case kSystemMenuAsked:
        if (menus.OpenMenuCount() == 0) return;
        step_ = kUnderSystemMenu;
        WaitFrames(kMenuSeconds * kFramesPerSecond);
        return;
      case kUnderSystemMenu:
        underSystemMenu = Now();
        menus.close_all_menus(false);
        step_ = kDone;
        return;
      case kDone: return;
    }
  }
};

TEST(PageUnderMenuOnDisplayTest, NoPageTurnsUnderTheSaveScreenOrTheSystemMenu) {
  SKIP_WITHOUT_DISPLAY();
  PageUnderMenuPlayer player;
  EXPECT_EQ(display_test::RunSampleProgram([&] { player.Frame(); }), 0);
  ASSERT_EQ(player.step_, kDone) << "after " << player.frames_played() << " frames";
  EXPECT_GE(player.before.page, 1);
  EXPECT_EQ(player.underSaveScreen, player.before);
  EXPECT_EQ(player.underSystemMenu.page, player.before.page);
  EXPECT_EQ(player.underSystemMenu.counted, player.before.counted);
}

}  // namespace
