// A save made on the sample scene's first page, played on a virtual display as a player plays it:
// the title's start button by keys, F6's save screen over the first page and a click on an empty
// slot, the notice closed; the scene goes on to its choice; then F6's load screen, a click on that
// slot and "y" to the question bring the scene back on its first page with the money as saved (the
// scene's start is not paid again).
#include <gtest/gtest.h>

#include <chrono>
#include <string>

#include "core/process.h"
#include "gamedata/player/user.h"
#include "saveload/load_menu.h"
#include "saveload/message_box.h"
#include "saveload/save_menu.h"
#include "scenario/engine_switches.h"
#include "script/script_stack.h"
#include "script/script_vars.h"
#include "tests/saveload/save_menu_on_display.h"
#include "tests/scenario/program_on_display.h"

namespace {

constexpr int kSecond = 60;   // frames
constexpr int32_t kSlot = 4;  // "005", which no script of the sample writes

enum StepId {
  kFindWindow,
  kFirstPage,
  kSaveRow,
  kSaveScreen,
  kSaveNotice,
  kCloseMenus,
  kChoice,
  kLoadRow,
  kLoadScreen,
  kLoadQuestion,
  kLoadedPage,
  kDone
};

int64_t Money() {
  const auto user = orvane::usual::current_user();
  return user != nullptr ? user->money : -1;
}

using display_test::ScenePageShown;

class Player : public display_test::StepPlayer<StepId> {
 public:
  Player() : StepPlayer(kFindWindow, kDone, std::chrono::seconds(300)) {}

  int savedPage = -1, loadedPage = -2;
  int64_t savedMoney = -1, loadedMoney = -2;

 private:
  void ClickSlot(const save_load_menu_t& menu, StepId next) {
    Act(display_test::MoveToCell(window_, menu, kSlot) + " click 1", next);
  }
  void Step() override {
    switch (step_) {
      case kFindWindow:
        window_ = display_test::FocusProgramWindow();
        if (!window_.empty()) step_ = kFirstPage;
        return;
      case kFirstPage:
        if (IsTopProcess("Title")) PassTitle();
        if (!ScenePageShown() || GetScriptVar("ScenePage") != 1) return;
        Act(display_test::MoveToClient(window_, 5, 5) + " key F6", kSaveRow);
        return;
      case kSaveRow:
        if (!IsTopProcess("SystemMenu")) return;
        Keys({"Return"}, kSaveScreen);
        return;
      case kSaveScreen:
        if (const auto* menu = display_test::TopMenu<save_menu_t>()) {
          savedPage = GetScriptVar("ScenePage");
          savedMoney = Money();
          ClickSlot(*menu, kSaveNotice);
        }
        return;
      case kSaveNotice:
        if (display_test::TopMenu<messagebox_t>() == nullptr) return;
        Keys({"Return"}, kCloseMenus);
        return;
      case kCloseMenus:
        if (!open_menus().empty()) {
          if (++heldFrames_ % kSecond == 0) Keys({"Escape"}, kCloseMenus);
          return;
        }
        step_ = kChoice;
        return;
      case kChoice:
        TurnPageBackFromLoad();
        if (TheEngineSwitches.choiceOpen == 0) return;
        WaitFrames(kSecond / 2);
        Act(display_test::MoveToClient(window_, 5, 5) + " key F6", kLoadRow);
        return;
      case kLoadRow:
        if (!IsTopProcess("SystemMenu")) return;
        Keys({"Down", "Return"}, kLoadScreen);
        return;
      case kLoadScreen:
        if (const auto* menu = display_test::TopMenu<load_menu_t>())
          ClickSlot(*menu, kLoadQuestion);
        return;
      case kLoadQuestion: {
        const auto* box = display_test::TopMenu<messagebox_t>();
        if (box == nullptr || box->ok_only) return;
        Keys({"y"}, kLoadedPage);
        return;
      }
      case kLoadedPage:
        if (!ScenePageShown()) return;
        loadedPage = GetScriptVar("ScenePage");
        loadedMoney = Money();
        step_ = kDone;
        return;
      case kDone: return;
    }
  }

  int heldFrames_ = 0;
};

TEST(SceneFirstPageOnDisplayTest, ASaveOnTheFirstPageLoadsBackThere) {
  SKIP_WITHOUT_DISPLAY();
  Player player;
  EXPECT_EQ(display_test::RunSampleProgram([&] { player.Frame(); }), 0);
  ASSERT_EQ(player.step_, kDone) << "the load did not bring a page of the scene back";
  EXPECT_EQ(player.savedPage, 1);
  EXPECT_EQ(player.loadedPage, player.savedPage);
  EXPECT_NE(player.savedMoney, -1);
  EXPECT_EQ(player.loadedMoney, player.savedMoney) << "the scene's start paid again";
}

}  // namespace
