// The sample scene saved and loaded back by its player in the whole program on a virtual display,
// played as a new player plays it, the text at its slowest speed, over saves the player made in an
// earlier game (slot 002 and the automatic slot 106). The first start's fight, which nobody clicks,
// is up for more than a second before the kobold wins it. The title's start button by keys; on the
// scene's last page the player clicks QSAVE, which tells nothing on screen, and a click on the
// page brings the choice: on the way nothing is asked or told and no slot but the quick slot 001
// is written. F6's load screen, a click on slot 001 and "y" to its question bring the scene back
// on that page with the money as saved (the scene's start is not paid again); the voice heard after
// the load stops the page's countdown, and it waits for the player. F6's load screen is opened over
// that page and left open: the scene stays where it was behind it. Escape closes the screens, a click turns the
// page and the choice comes. Then F6's "タイトルに戻る", answered "y", brings the title back at once:
// no fight, no file written on the way. The earlier game's saves are never touched. The fight, the
// page after the load and the title after the return are kept in artefacts/ as first_fight.png,
// first_fight_lost.png, scene_loaded_page.png and title_after_return.png.
#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "core/path_table.h"
#include "core/process.h"
#include "gamedata/player/user.h"
#include "platform/text/sjis_text.h"
#include "saveload/load_menu.h"
#include "saveload/menu_layer.h"
#include "saveload/message_box.h"
#include "saveload/save_file.h"
#include "saveload/save_image.h"
#include "saveload/slot_files.h"
#include "scenario/engine_switches.h"
#include "scenario/message_state.h"
#include "scenario/message_window_parts.h"
#include "scenario/message_window_state.h"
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
  kLastPage,
  kToChoice,
  kOpenLoadForSave,
  kLoadRowForSave,
  kQuickSlotCell,
  kAnswerLoad,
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

constexpr int32_t kQuickSlot = 0;
// The earlier game's saves in the player's folder: an ordinary slot and an automatic one.
constexpr int32_t kEarlierSlots[] = {1, 105};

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

// Saves of an earlier game, written into the player's folder as the run begins.
void WriteEarlierSaves() {
  for (const int32_t slot : kEarlierSlots) {
    SaveData save;
    save.header = EmptySlotHeader();
    SetHeaderText(save.header.label, SjisText("前の旅"));
    SetHeaderText(save.header.script, "guild");
    SetHeaderText(save.header.title, "top");
    save.body.assign(64, static_cast<uint8_t>(slot));
    ASSERT_TRUE(WriteSaveFile(SlotSavePath(slot), save)) << slot;
  }
}

// The slot files (save001 to save110) new or changed in `after`, but those of the quick slot.
std::string SlotFilesWritten(const SaveFolder& before, const SaveFolder& after) {
  std::string names;
  std::istringstream written(Written(before, after, "save001."));
  for (std::string name; written >> name;) {
    if (name.size() < 7 || name.rfind("save", 0) != 0) continue;
    const int number = std::atoi(name.substr(4, 3).c_str());
    if (number >= 1 && number <= 110) names += name + " ";
  }
  return names;
}

// The middle of one of the message window's buttons, in the client area.
std::string MoveToButton(const std::string& window, int32_t button) {
  const RECT& r = TheMessageWindow.buttonRects[static_cast<size_t>(button)];
  return display_test::MoveToClient(window, (r.left + r.right) / 2, (r.top + r.bottom) / 2);
}

class Player : public display_test::StepPlayer<StepId> {
 public:
  Player() : StepPlayer(kFindWindow, kDone, std::chrono::seconds(300)) {
    LeaveOpeningFightToPlayer();
    LeaveNoticesToPlayer();  // none may come
  }

  int fightFramesAtLoss = -1;  // frames the first start's fight was up before it was lost
  int64_t savedMoney = -1, loadedMoney = -2;
  bool quickSlotWritten = false;
  std::string writtenOnTheWay = "-";  // slot files written from the start to the choice
  std::string toldOnTheWay;           // the texts of boxes shown from QSAVE to the choice
  int loadQuestions = 0;              // questions from the load screen's click to the page
  int loadedPage = -1;
  int pageHeldFrames = 0, pageTurnedAlone = 0;
  bool loadScreenShown = false;
  int sceneMovedBehindScreen = 0;
  bool choiceShown = false;
  int titleFrames = -1;  // frames from the answer to the title
  bool battleOnTheWay = false;
  std::string writtenByReturn = "-";
  std::string earlierSavesWritten = "-";  // of the earlier game's saves, at the end
  bool pagePicture = false, titlePicture = false;

 private:
  void EveryFrame() override {
    const std::string lines = log_.Next();
    if (loadAnswered_ && lines.find("scene: entered at later") != std::string::npos)
      loadedAtLater_ = true;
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
    if (box != nullptr && box != lastBox_) {
      if (step_ == kToChoice) {
        // Nothing may be asked or told on the way: the run has failed there.
        for (size_t row = 0; row < box->menu->GetRowCount(); ++row)
          toldOnTheWay += box->menu->RowAt(row).text + " ";
        GiveUp();
      }
      if (step_ >= kQuickSlotCell && step_ <= kLoadedPage && !box->ok_only) ++loadQuestions;
    }
    lastBox_ = box;
    if (step_ == kTitleBack && FindProcess("battle") != nullptr) battleOnTheWay = true;
  }
  void Step() override {
    switch (step_) {
      case kFindWindow:
        window_ = display_test::FocusProgramWindow();
        if (window_.empty()) return;
        WriteEarlierSaves();
        atStart_ = SaveFiles();
        step_ = kLastPage;
        return;
      // The scene's last page, whole: the player saves it quickly.
      case kLastPage:
        if (IsTopProcess("Title")) PassTitle();
        if (!ScenePageShown() || GetScriptVar("ScenePage") != 4 ||
            !ButtonAvailable(kQuickSaveButton))
          return;
        beforeSave_ = SaveFiles();
        savedMoney = orvane::usual::current_user()->money;
        Act(MoveToButton(window_, kQuickSaveButton) + " click 1", kToChoice);
        return;
      // The choice comes, with nothing asked or told on the way; the page, which the save's voice
      // leaves waiting for the player, is clicked once it has stood a second.
      case kToChoice:
        if (TheEngineSwitches.choiceOpen == 0) {
          TurnPageBackFromLoad();
          return;
        }
        quickSlotWritten = SaveFiles()["save001.dat"] != beforeSave_["save001.dat"];
        writtenOnTheWay = SlotFilesWritten(atStart_, SaveFiles());
        WaitFrames(kSecond / 2);
        step_ = kOpenLoadForSave;
        return;
      // F6's load screen, once for the load of the quick save and once over the page it brought.
      case kOpenLoadForSave:
      case kOpenLoadScreen:
        Act(display_test::MoveToClient(window_, 5, 5) + " key F6",
            step_ == kOpenLoadForSave ? kLoadRowForSave : kLoadRow);
        return;
      case kLoadRowForSave:
      case kLoadRow:
        if (!IsTopProcess("SystemMenu")) return;
        Keys({"Down", "Return"}, step_ == kLoadRowForSave ? kQuickSlotCell : kLoadScreenShown);
        return;
      case kQuickSlotCell: {
        const load_menu_t* menu = display_test::TopMenu<load_menu_t>();
        if (menu == nullptr) return;
        Act(display_test::MoveToCell(window_, *menu, kQuickSlot) + " click 1", kAnswerLoad);
        return;
      }
      case kAnswerLoad: {
        const auto* box = display_test::TopMenu<messagebox_t>();
        if (box == nullptr || box->ok_only) return;
        loadAnswered_ = true;
        Keys({"y"}, kLoadedPage);
        return;
      }
      case kLoadedPage: {
        const MessageState& m = TheMessageState;
        if (!loadedAtLater_ || !InModule("scene") || !IsTopProcess("Script") || !m.pageWaiting ||
            !m.textShown)
          return;
        loadedPage = GetScriptVar("ScenePage");
        loadedMoney = orvane::usual::current_user()->money;
        step_ = kRevealDone;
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
        earlierSavesWritten.clear();
        for (const int32_t slot : kEarlierSlots) {
          const std::string name = std::filesystem::path(SlotSavePath(slot)).filename().string();
          if (SaveFiles()[name] != atStart_[name]) earlierSavesWritten += name + " ";
        }
        WaitFrames(kSecond);
        titlePicture = display_test::SaveScreenshotAs(CORVALIS_ARTEFACT_DIR, "title_after_return");
        step_ = kDone;
        return;
      case kDone: return;
    }
  }

  LogTail log_;
  bool loadAnswered_ = false, loadedAtLater_ = false;
  const messagebox_t* lastBox_ = nullptr;
  SaveFolder atStart_, beforeSave_, beforeReturn_;
  int fightShownFrames_ = 0;
  bool lostSeen_ = false;
  int heldFrames_ = 0;
};

TEST(SceneLoadBackOnDisplayTest, TheLoadedPageWaitsAndTheTitleComesBackAtOnce) {
  SKIP_WITHOUT_DISPLAY();
  ASSERT_TRUE(RegWriteDword("main", "TextSpeed", 0));
  Player player;
  display_test::PlayToTheEnd(player);
  EXPECT_TRUE(player.quickSlotWritten) << "QSAVE wrote no save";
  EXPECT_EQ(player.toldOnTheWay, "") << "asked or told between QSAVE and the choice";
  EXPECT_EQ(player.writtenOnTheWay, "") << "slots written beside the quick slot";
  EXPECT_EQ(player.loadQuestions, 1) << "the load screen's question, once";
  EXPECT_EQ(player.loadedMoney, player.savedMoney) << "the scene's start paid again or lost";
  EXPECT_EQ(player.loadedPage, 4) << "the page the save was made on";
  EXPECT_EQ(player.pageTurnedAlone, 0) << "the page turned without the player";
  EXPECT_TRUE(player.loadScreenShown);
  EXPECT_EQ(player.sceneMovedBehindScreen, 0) << "the scene went on behind the load screen";
  EXPECT_TRUE(player.choiceShown);
  EXPECT_FALSE(player.battleOnTheWay) << "a fight on the way back to the title";
  EXPECT_LT(player.titleFrames, 3 * kSecond) << "the title came back late";
  EXPECT_EQ(player.writtenByReturn, "") << "the return to the title wrote these";
  EXPECT_EQ(player.earlierSavesWritten, "") << "the earlier game's saves were written";
  EXPECT_GT(player.fightFramesAtLoss, kSecond) << "the fight was lost before it was shown";
  EXPECT_TRUE(player.pagePicture);
  EXPECT_TRUE(player.titlePicture);
}

}  // namespace
