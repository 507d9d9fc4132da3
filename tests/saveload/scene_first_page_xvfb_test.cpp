// A save made on the sample scene's first page, played on a virtual display as a player plays it:
// the title's start button by keys, F6's save screen over the first page and a click on an empty
// slot, the notice closed; the scene goes on to its choice; then F6's load screen, a click on that
// slot and "y" to the question bring the scene back on its first page with the money as saved (the
// scene's start is not paid again).
#include <gtest/gtest.h>

#include <chrono>
#include <deque>
#include <string>

#include "core/process.h"
#include "gamedata/player/user.h"
#include "saveload/load_menu.h"
#include "saveload/message_box.h"
#include "saveload/save_menu.h"
#include "scenario/engine_switches.h"
#include "scenario/message_page_reveal.h"
#include "scenario/message_state.h"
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

// A page of the scene is up, revealed, and nothing else is in front of it.
bool ScenePageShown() {
  const MessageState& m = TheMessageState;
  const char* module = GetCurrentScriptName();
  return module != nullptr && std::string(module) == "scene" && IsTopProcess("Script") &&
         open_menus().empty() && m.pageWaiting && m.textShown && IsRevealDone();
}

class Player : public display_test::StepPlayer<StepId> {
 public:
  Player() : StepPlayer(kFindWindow, kDone, std::chrono::seconds(300)) {}

  int savedPage = -1, loadedPage = -2;
  int64_t savedMoney = -1, loadedMoney = -2;

 private:
  // Keys held over a few frames each, as a finger holds them: the menus read the keyboard once a
  // frame.
  void Keys(std::initializer_list<const char*> keys, StepId next) {
    for (const char* key : keys) {
      keys_.push_back(std::string("keydown ") + key);
      keys_.push_back(std::string("keyup ") + key);
    }
    afterKeys_ = next;
  }
  void ClickSlot(const save_load_menu_t& menu, StepId next) {
    Act(display_test::MoveToCell(window_, menu, kSlot) + " click 1", next);
  }
  void Step() override {
    if (!keys_.empty()) {
      const std::string key = keys_.front();
      keys_.pop_front();
      Act(key, keys_.empty() ? afterKeys_ : step_);
      return;
    }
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

  std::deque<std::string> keys_;
  StepId afterKeys_ = kDone;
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
