// The sample's title screen on a virtual display, driven by xdotool as a player would: the title
// shows with its buttons in place; "wideview" typed unlocks the gallery, whose button shows the
// unlocked entries side by side with no place left empty and a balloon over the hovered one. A
// click on the first entry shows its picture, which stays until the player clicks; shown again, it
// goes on Escape; Escape in the gallery leaves it, and so does its back button. Then Down puts the
// pointer on the start button, Return picks it and the scenario's first page appears.
// The title, the gallery, the picture and the title after the gallery's back button are kept in
// artefacts/ as title_on_display.png, title_gallery.png, gallery_picture.png and
// gallery_after_back.png.
// The gallery's scene replay shows the pages only: it gives the player nothing and writes no slot.
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <string>
#include <vector>

#include "core/process.h"
#include "core/shell_state.h"
#include "gamedata/player/user.h"
#include "platform/fs/paths.h"
#include "platform/win32/messages.h"
#include "saveload/slot_files.h"
#include "scenario/message_state.h"
#include "scenario/pictures.h"
#include "scenario/title_cursor.h"
#include "scenario/title_menu.h"
#include "scenario/title_process.h"
#include "script/script_vars.h"
#include "tests/scenario/program_on_display.h"

namespace {

using display_test::Shell;

// The title is up with that many pickable items laid out, and their entrance motions are over.
bool TitleSettled(size_t pickable) {
  if (!IsTopProcess("Title") || TheTitleMenu == nullptr ||
      TheTitleMenu->cursor.hotSpots.size() != pickable)
    return false;
  for (const auto& item : TheTitleMenu->items)
    for (const TitleMotionRecord& motion : item->motions)
      if ((motion.stateMask & 1) != 0 && motion.duration != 0) return false;
  return true;
}

enum StepId {
  kFindWindow,
  kTitleShown,
  kOpenGallery,
  kGalleryShown,
  kBalloonShown,
  kPictureShown,
  kPictureHeld,
  kPictureClosedByClick,
  kOpenPictureAgain,
  kPictureShownAgain,
  kPictureClosedByEscape,
  kEscapeInGallery,
  kGalleryLeftByEscape,
  kGalleryOpenedAgain,
  kClickBack,
  kBackShown,
  kPressDown,
  kPressReturn,
  kFirstPage,
  kDone
};

class Player : public display_test::StepPlayer<StepId> {
 public:
  Player() : StepPlayer(kFindWindow, kDone, std::chrono::seconds(150)) {}

  bool screenshot = false;
  bool galleryShot = false;
  int hoveredPick = -1;  // the pick value of the item the pointer was on after Down
  int resultAtFirstPage = -1;
  bool titleGone = false;
  std::vector<LONG> galleryRowSteps;  // from each thumbnail of the gallery's row to the next
  bool pictureShot = false;
  int pictureFrames = 0;   // frames the picture has stood, the viewer waiting for the player
  int pictureLeft = 0;     // frames within the hold in which the viewer left by itself
  int closedByClick = 0;   // the viewer closed and the gallery back, after a click
  int closedByEscape = 0;  // the same after Escape
  bool leftByEscape = false;
  bool backShot = false;

 private:
  // The steps between the hot spots that share the first one's row, left to right.
  static std::vector<LONG> RowSteps(const std::vector<TitleHotSpot>& spots) {
    std::vector<LONG> lefts;
    for (const TitleHotSpot& spot : spots)
      if (spot.rect.top == spots.front().rect.top) lefts.push_back(spot.rect.left);
    std::sort(lefts.begin(), lefts.end());
    std::vector<LONG> steps;
    for (size_t i = 1; i < lefts.size(); ++i) steps.push_back(lefts[i] - lefts[i - 1]);
    return steps;
  }
  // The picture viewer stands over the title, waiting for the player.
  static bool PictureShown() {
    const char* module = GetCurrentScriptName();
    return module != nullptr && std::string(module) == "title_cg" && IsTopProcess("Script") &&
           FindLayer("viewer") != nullptr && TheMessageState.pageWaiting;
  }
  // The gallery is back over the title, the viewer gone.
  static bool GalleryBack() { return TitleSettled(4) && FindLayer("viewer") == nullptr; }
  void ClickFirstEntry(StepId next) {
    Act(display_test::MoveToClient(window_, 190, 245) + " click 1", next);
  }

  void Step() override {
    switch (step_) {
      case kFindWindow:
        window_ = display_test::FocusProgramWindow();
        if (!window_.empty()) step_ = kTitleShown;
        return;
      case kTitleShown:
        if (!TitleSettled(2)) return;
        screenshot = display_test::SaveScreenshotAs(CORVALIS_ARTEFACT_DIR, "title_on_display");
        Act("type --window " + window_ + " wideview", kOpenGallery);
        return;
      case kOpenGallery:
        Act(display_test::MoveToClient(window_, 512, 430) + " click 1", kGalleryShown);
        return;
      case kGalleryShown:
        if (!TitleSettled(4)) return;  // the three unlocked entries and the back button
        galleryRowSteps = RowSteps(TheTitleMenu->cursor.hotSpots);
        Act(display_test::MoveToClient(window_, 190, 245), kBalloonShown);
        return;
      case kBalloonShown:
        if (TheTitleMenu->balloon == nullptr) return;
        galleryShot = display_test::SaveScreenshotAs(CORVALIS_ARTEFACT_DIR, "title_gallery");
        ClickFirstEntry(kPictureShown);
        return;
      case kPictureShown:
        if (!PictureShown()) return;
        step_ = kPictureHeld;
        return;
      // Two seconds with nobody acting: the picture stays.
      case kPictureHeld:
        if (!PictureShown()) ++pictureLeft;
        if (++pictureFrames < 2 * kFramesPerSecond) return;
        pictureShot = display_test::SaveScreenshotAs(CORVALIS_ARTEFACT_DIR, "gallery_picture");
        Act(display_test::MoveToClient(window_, 512, 300) + " click 1", kPictureClosedByClick);
        return;
      // The title takes no click and no key for a moment after it is back: half a second passes.
      case kPictureClosedByClick:
        if (!GalleryBack()) return;
        ++closedByClick;
        WaitFrames(kFramesPerSecond / 2);
        step_ = kOpenPictureAgain;
        return;
      case kOpenPictureAgain: ClickFirstEntry(kPictureShownAgain); return;
      case kPictureShownAgain:
        if (!PictureShown()) return;
        Act("key --window " + window_ + " Escape", kPictureClosedByEscape);
        return;
      case kPictureClosedByEscape:
        if (!GalleryBack()) return;
        ++closedByEscape;
        WaitFrames(kFramesPerSecond / 2);
        step_ = kEscapeInGallery;
        return;
      case kEscapeInGallery:
        Act(display_test::MoveToClient(window_, 512, 300) + " key Escape", kGalleryLeftByEscape);
        return;
      case kGalleryLeftByEscape:
        if (!TitleSettled(2)) return;
        leftByEscape = true;
        Act(display_test::MoveToClient(window_, 512, 430) + " click 1", kGalleryOpenedAgain);
        return;
      case kGalleryOpenedAgain:
        if (!TitleSettled(4)) return;
        WaitFrames(kFramesPerSecond / 2);
        step_ = kClickBack;
        return;
      case kClickBack:
        Act(display_test::MoveToClient(window_, 512, 448) + " click 1", kBackShown);
        return;
      case kBackShown:
        if (!TitleSettled(2)) return;
        backShot = display_test::SaveScreenshotAs(CORVALIS_ARTEFACT_DIR, "gallery_after_back");
        Act(display_test::MoveToClient(window_, 500, 40), kPressDown);
        return;
      case kPressDown: Act("key --window " + window_ + " Down", kPressReturn); return;
      case kPressReturn: {
        const int32_t hover = TheTitleMenu != nullptr ? TheTitleMenu->hover : -1;
        if (hover >= 0) hoveredPick = TheTitleMenu->items[static_cast<size_t>(hover)]->pick;
        Act("key --window " + window_ + " Return", kFirstPage);
        return;
      }
      case kFirstPage:
        if (GetScriptVar("ScenePage") < 1 || TheMessageState.lineCount <= 0) return;
        resultAtFirstPage = GetScriptVar("Result");
        titleGone = FindProcess("Title") == nullptr;
        display_test::SaveScreenshotAs(CORVALIS_ARTEFACT_DIR, "title_started_scene");
        step_ = kDone;
        return;
      case kDone: return;
    }
  }
};

TEST(TitleOnDisplayTest, DownAndReturnPickTheStartButtonAndTheSceneBegins) {
  SKIP_WITHOUT_DISPLAY();
  Player player;
  EXPECT_EQ(display_test::RunSampleProgram([&] { player.Frame(); }), 0);
  EXPECT_EQ(player.step_, kDone);
  EXPECT_TRUE(player.screenshot);
  EXPECT_TRUE(player.galleryShot);
  ASSERT_EQ(player.galleryRowSteps.size(), 2u) << "three thumbnails in a row";
  EXPECT_EQ(player.galleryRowSteps[0], player.galleryRowSteps[1]) << "a place left empty";
  EXPECT_TRUE(player.pictureShot);
  EXPECT_EQ(player.pictureLeft, 0) << "the picture left by itself";
  EXPECT_EQ(player.closedByClick, 1);
  EXPECT_EQ(player.closedByEscape, 1);
  EXPECT_TRUE(player.leftByEscape) << "Escape leaves the gallery";
  EXPECT_TRUE(player.backShot);
  EXPECT_EQ(player.hoveredPick, 1) << "Down put the pointer on the start button";
  EXPECT_EQ(player.resultAtFirstPage, 1) << "the start button's pick value";
  EXPECT_TRUE(player.titleGone) << "the start button ends the title";
}

// From the title through the gallery's third entry, the scene's replay, to its choice.
enum ReplayStepId {
  kReplayFindWindow,
  kReplayTitle,
  kReplayGallery,
  kReplayPick,
  kReplayChoice,
  kReplayDone
};

class ReplayPlayer : public display_test::StepPlayer<ReplayStepId> {
 public:
  ReplayPlayer() : StepPlayer(kReplayFindWindow, kReplayDone, std::chrono::seconds(150)) {}

  int64_t moneyBefore = -1, moneyAtChoice = -2;
  bool slotBefore = true, slotAtChoice = true;  // the scene's own slot file exists
  std::filesystem::file_time_type slotTimeBefore, slotTimeAtChoice;

 private:
  static std::filesystem::path SceneSlotFile() { return platform::ToDiskPath(SlotSavePath(1)); }
  static int64_t Money() {
    const auto user = orvane::usual::current_user();
    return user != nullptr ? user->money : -1;
  }
  void TakeSlot(bool& exists, std::filesystem::file_time_type& time) {
    std::error_code error;
    exists = std::filesystem::exists(SceneSlotFile(), error);
    if (exists) time = std::filesystem::last_write_time(SceneSlotFile(), error);
  }

  void Step() override {
    switch (step_) {
      case kReplayFindWindow:
        window_ = display_test::FocusProgramWindow();
        if (!window_.empty()) step_ = kReplayTitle;
        return;
      case kReplayTitle:
        if (!TitleSettled(2)) return;
        Act("type --window " + window_ + " wideview", kReplayGallery);
        return;
      case kReplayGallery:
        if (!TitleSettled(2)) return;
        Act(display_test::MoveToClient(window_, 512, 430) + " click 1", kReplayPick);
        return;
      case kReplayPick: {
        if (!TitleSettled(4)) return;
        moneyBefore = Money();
        TakeSlot(slotBefore, slotTimeBefore);
        // The third thumbnail of the row, the scene's entry, clicked at its middle.
        std::vector<POINT> row;
        for (const TitleHotSpot& spot : TheTitleMenu->cursor.hotSpots)
          if (spot.rect.top == TheTitleMenu->cursor.hotSpots.front().rect.top)
            row.push_back(spot.hot);
        if (row.size() != 3) return GiveUp();
        const POINT third = *std::max_element(
            row.begin(), row.end(), [](const POINT& a, const POINT& b) { return a.x < b.x; });
        Act(display_test::MoveToClient(window_, third.x, third.y) + " click 1", kReplayChoice);
        return;
      }
      case kReplayChoice: {
        const char* module = GetCurrentScriptName();
        if (module == nullptr || std::string(module) != "choice") return;
        moneyAtChoice = Money();
        TakeSlot(slotAtChoice, slotTimeAtChoice);
        step_ = kReplayDone;
        return;
      }
      case kReplayDone: return;
    }
  }
};

TEST(TitleOnDisplayTest, TheGallerysSceneReplayGivesNothingAndWritesNoSlot) {
  SKIP_WITHOUT_DISPLAY();
  ReplayPlayer player;
  EXPECT_EQ(display_test::RunSampleProgram([&] { player.Frame(); }), 0);
  ASSERT_EQ(player.step_, kReplayDone) << "the replay reached the choice";
  EXPECT_NE(player.moneyBefore, -1) << "no player data at the title";
  EXPECT_EQ(player.moneyAtChoice, player.moneyBefore) << "the scene's start given again";
  EXPECT_EQ(player.slotAtChoice, player.slotBefore);
  if (player.slotBefore && player.slotAtChoice) {
    EXPECT_EQ(player.slotTimeAtChoice, player.slotTimeBefore) << "the scene's own slot written";
  }
}

}  // namespace
