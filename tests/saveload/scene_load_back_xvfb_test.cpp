// The sample scene's own save and load in the whole program on a virtual display, played as a new
// player plays it, the text at its slowest speed. The first start's fight, which nobody clicks, is
// up for more than a second before the kobold wins it. The title's start button by keys, the
// scene's pages left to turn by themselves. The scene saves into slot 002 and loads it back:
// nothing but slot 002 is written on the way, nothing is asked, the money is as saved (the scene's
// start is not paid again), and the page it comes back to, clicked once while its text comes in,
// then waits for the player. F6's load screen is opened over that page and left open: the scene
// stays where it was behind it. Escape closes the screens, a click turns the page and the choice
// comes. Then F6's "タイトルに戻る", answered "y", brings the title back at once: no fight, no
// file written on the way. The fight, the page after the load and the title after the return are
// kept in artefacts/ as first_fight.png, first_fight_lost.png, scene_loaded_page.png and
// title_after_return.png.
#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <string>

#include "core/path_table.h"
#include "core/process.h"
#include "gamedata/player/user.h"
#include "saveload/load_menu.h"
#include "saveload/menu_layer.h"
#include "saveload/message_box.h"
#include "scenario/engine_switches.h"
#include "scenario/message_page_reveal.h"
#include "scenario/message_state.h"
#include "script/script_stack.h"
#include "script/script_vars.h"
#include "tests/battle/battle_on_display.h"
#include "tests/saveload/save_folder_files.h"
#include "tests/saveload/save_menu_on_display.h"
#include "tests/scenario/program_on_display.h"

namespace {

constexpr int kSecond = 60;  // frames

enum StepId {
  kFindWindow,
  kScenePages,
  kLoadedPage,
  kRevealDone,
  kPageHeld,
  kOpenLoadScreen,
  kLoadRow,
  kLoadScreenShown,
  kLoadScreenHeld,
  kCloseScreens,
  kTurnPage,
  kChoiceShown,
  kAskForTitle,
  kTitleRow,
  kAnswerYes,
  kTitleBack,
  kDone
};

using display_test::SaveFiles;
using display_test::SaveFolder;
using display_test::Written;

// The log's lines written since the last call.
class LogTail {
 public:
  std::string Next() {
    std::ifstream log(platform::ToDiskPath(BuildPath(PathKey::kUserFile, "corvalis_plus.log")),
                      std::ios::binary);
    log.seekg(static_cast<std::streamoff>(read_));
    std::string text((std::istreambuf_iterator<char>(log)), {});
    read_ += text.size();
    return text;
  }

 private:
  size_t read_ = 0;
};

bool InModule(const char* name) {
  const char* module = GetCurrentScriptName();
  return module != nullptr && std::string(module) == name;
}

using display_test::ScenePageShown;

class Player : public display_test::StepPlayer<StepId> {
 public:
  Player() : StepPlayer(kFindWindow, kDone, std::chrono::seconds(300)) {
    LeaveOpeningFightToPlayer();
  }

  int fightFramesAtLoss = -1;  // frames the first start's fight was up before it was lost
  int64_t savedMoney = -1, loadedMoney = -2;
  bool slotWritten = false;
  std::string writtenBesideSlot = "-";
  bool clickedDuringReveal = false;
  bool loadAsked = false;
  int loadedPage = -1;
  int pageHeldFrames = 0, pageTurnedAlone = 0;
  bool loadScreenShown = false;
  int sceneMovedBehindScreen = 0;
  bool choiceShown = false;
  int titleFrames = -1;  // frames from the answer to the title
  bool battleOnTheWay = false;
  std::string writtenByReturn = "-";
  bool pagePicture = false, titlePicture = false;

 private:
  void EveryFrame() override {
    const std::string lines = log_.Next();
    if (lines.find("scene: saving into slot 1") != std::string::npos) {
      beforeSave_ = SaveFiles();
      savedMoney = orvane::usual::current_user()->money;
    }
    if (lines.find("scene: loading slot 1") != std::string::npos) loadPosted_ = true;
    // The first start's fight, which nobody clicks: a second after it shows, and as it is lost.
    if (auto* battle = display_test::RunningBattle()) {
      if (display_test::FightShown(battle) && ++fightShownFrames_ == kSecond)
        display_test::SaveScreenshotAs(CORVALIS_ARTEFACT_DIR, "first_fight");
      if (battle->battle_state == orvane::battle::system_t::state_lost && !lostSeen_) {
        lostSeen_ = true;
        fightFramesAtLoss = fightShownFrames_;
        display_test::SaveScreenshotAs(CORVALIS_ARTEFACT_DIR, "first_fight_lost");
      }
    }
    const auto* box = display_test::TopMenu<messagebox_t>();
    if (loadPosted_ && step_ <= kLoadedPage && box != nullptr && !box->ok_only) loadAsked = true;
    if (step_ == kTitleBack && FindProcess("battle") != nullptr) battleOnTheWay = true;
  }
  void Step() override {
    switch (step_) {
      case kFindWindow:
        window_ = display_test::FocusProgramWindow();
        if (!window_.empty()) step_ = kScenePages;
        return;
      case kScenePages:
        if (IsTopProcess("Title")) PassTitle();
        if (loadPosted_) step_ = kLoadedPage;
        return;
      // The page back, its text still coming in: a quick player's click shows it whole.
      case kLoadedPage: {
        const MessageState& m = TheMessageState;
        if (!InModule("scene") || !IsTopProcess("Script") || !m.pageWaiting || !m.textShown) return;
        slotWritten = SaveFiles()["save002.dat"] != beforeSave_["save002.dat"];
        writtenBesideSlot = Written(beforeSave_, SaveFiles(), "save002.");
        loadedPage = GetScriptVar("ScenePage");
        loadedMoney = orvane::usual::current_user()->money;
        clickedDuringReveal = !IsRevealDone();
        Act(display_test::MoveToClient(window_, 512, 300) + " click 1", kRevealDone);
        return;
      }
      case kRevealDone:
        if (!ScenePageShown()) return;
        pagePicture = display_test::SaveScreenshotAs(CORVALIS_ARTEFACT_DIR, "scene_loaded_page");
        step_ = kPageHeld;
        return;
      // Six seconds with nobody acting: the page stays.
      case kPageHeld:
        if (!ScenePageShown() || GetScriptVar("ScenePage") != loadedPage) ++pageTurnedAlone;
        if (++pageHeldFrames < 6 * kSecond) return;
        step_ = kOpenLoadScreen;
        return;
      case kOpenLoadScreen:
        Act(display_test::MoveToClient(window_, 5, 5) + " key F6", kLoadRow);
        return;
      case kLoadRow:
        if (!IsTopProcess("SystemMenu")) return;
        Keys({"Down", "Return"}, kLoadScreenShown);
        return;
      case kLoadScreenShown:
        if (display_test::TopMenu<load_menu_t>() == nullptr) return;
        loadScreenShown = true;
        heldFrames_ = 0;
        step_ = kLoadScreenHeld;
        return;
      // Six seconds with the load screen open: the scene behind it stays on its page.
      case kLoadScreenHeld:
        if (!InModule("scene") || GetScriptVar("ScenePage") != loadedPage ||
            TheEngineSwitches.choiceOpen != 0)
          ++sceneMovedBehindScreen;
        if (++heldFrames_ < 6 * kSecond) return;
        Keys({"Escape", "Escape"}, kCloseScreens);
        return;
      case kCloseScreens:
        if (!open_menus().empty()) {
          if (++heldFrames_ % kSecond == 0) Keys({"Escape"}, kCloseScreens);
          return;
        }
        step_ = kTurnPage;
        return;
      case kTurnPage:
        if (TheEngineSwitches.choiceOpen != 0) {
          step_ = kChoiceShown;
          return;
        }
        if (!ScenePageShown()) return;
        Act(display_test::MoveToClient(window_, 512, 300) + " click 1", kChoiceShown);
        return;
      case kChoiceShown:
        if (TheEngineSwitches.choiceOpen == 0) return;
        choiceShown = true;
        WaitFrames(kSecond / 2);
        step_ = kAskForTitle;
        return;
      // "タイトルに戻る", the fifth row of the system menu.
      case kAskForTitle:
        Act(display_test::MoveToClient(window_, 5, 5) + " key F6", kTitleRow);
        return;
      case kTitleRow:
        if (!IsTopProcess("SystemMenu")) return;
        Keys({"Down", "Down", "Down", "Down", "Return"}, kAnswerYes);
        return;
      case kAnswerYes: {
        const auto* box = display_test::TopMenu<messagebox_t>();
        if (box == nullptr || box->ok_only) return;
        beforeReturn_ = SaveFiles();
        titleFrames = 0;
        Keys({"y"}, kTitleBack);
        return;
      }
      case kTitleBack:
        ++titleFrames;
        if (!IsTopProcess("Title")) return;
        writtenByReturn = Written(beforeReturn_, SaveFiles());
        WaitFrames(kSecond);
        titlePicture = display_test::SaveScreenshotAs(CORVALIS_ARTEFACT_DIR, "title_after_return");
        step_ = kDone;
        return;
      case kDone: return;
    }
  }

  LogTail log_;
  bool loadPosted_ = false;
  SaveFolder beforeSave_, beforeReturn_;
  int fightShownFrames_ = 0;
  bool lostSeen_ = false;
  int heldFrames_ = 0;
};

TEST(SceneLoadBackOnDisplayTest, TheLoadedPageWaitsAndTheTitleComesBackAtOnce) {
  SKIP_WITHOUT_DISPLAY();
  ASSERT_TRUE(RegWriteDword("main", "TextSpeed", 0));
  Player player;
  display_test::PlayToTheEnd(player);
  EXPECT_TRUE(player.slotWritten);
  EXPECT_EQ(player.writtenBesideSlot, "") << "written beside slot 002 by its save and load";
  EXPECT_TRUE(player.clickedDuringReveal);
  EXPECT_FALSE(player.loadAsked) << "the load asked";
  EXPECT_EQ(player.loadedMoney, player.savedMoney) << "the scene's start paid again or lost";
  EXPECT_EQ(player.loadedPage, 4) << "the page the save was made on";
  EXPECT_EQ(player.pageTurnedAlone, 0) << "the page turned without the player";
  EXPECT_TRUE(player.loadScreenShown);
  EXPECT_EQ(player.sceneMovedBehindScreen, 0) << "the scene went on behind the load screen";
  EXPECT_TRUE(player.choiceShown);
  EXPECT_FALSE(player.battleOnTheWay) << "a fight on the way back to the title";
  EXPECT_LT(player.titleFrames, 3 * kSecond) << "the title came back late";
  EXPECT_EQ(player.writtenByReturn, "") << "the return to the title wrote these";
  EXPECT_GT(player.fightFramesAtLoss, kSecond) << "the fight was lost before it was shown";
  EXPECT_TRUE(player.pagePicture);
  EXPECT_TRUE(player.titlePicture);
}

}  // namespace
