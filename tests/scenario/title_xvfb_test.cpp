// The sample's title screen on a virtual display, driven by xdotool as a player would: the title
// shows with its buttons in place; "wideview" typed unlocks the gallery, whose button shows the
// unlocked entries side by side in the middle of the canvas, with no place left empty, and a
// balloon over the hovered one. A click on the first entry shows its picture, which stays until
// the player clicks; shown again, it goes on Escape; Escape in the gallery leaves it, and so does
// its back button. Then Down puts the pointer on the start button, Return picks it and the
// scenario's first page appears.
// The title, the gallery, the picture and the title after the gallery's back button are kept in
// artefacts/ as title_on_display.png, title_gallery.png, gallery_picture.png and
// gallery_after_back.png.
// The gallery's scene replay shows the pages only, each until a click (one on the greyed SAVE
// button turns it as a click anywhere on the page does), and comes back to the gallery at its end,
// or at once on Escape, also while its first page's text is still coming in: it gives the player
// nothing and writes no slot, and offers no save on the way (the message window's save buttons, the
// window's file menu and the system menu's row). Its first page and the gallery after it are kept
// as gallery_replay_page.png and gallery_after_replay.png.
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <utility>
#include <vector>

#include "core/canvas.h"
#include "core/process.h"
#include "core/shell_state.h"
#include "gamedata/player/user.h"
#include "platform/fs/paths.h"
#include "platform/win32/messages.h"
#include "platform/win32/popup_menu.h"
#include "saveload/slot_files.h"
#include "scenario/engine_switches.h"
#include "scenario/message_state.h"
#include "scenario/message_window_parts.h"
#include "scenario/message_window_state.h"
#include "scenario/pictures.h"
#include "scenario/title_cursor.h"
#include "scenario/title_menu.h"
#include "scenario/title_process.h"
#include "script/script_vars.h"
#include "shell/window/main_menu.h"
#include "shell/window/main_window.h"
#include "shell/window/menu_states.h"
#include "tests/scenario/program_on_display.h"
#include "tests/scenario/title_on_display.h"

namespace {

using display_test::Shell;

using display_test::kFirstTile;
using display_test::TitleSettled;

enum StepId {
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
  Player() : StepPlayer(kTitleShown, kDone, std::chrono::seconds(150)) {}

  bool screenshot = false;
  bool galleryShot = false;
  int hoveredPick = -1;  // the pick value of the item the pointer was on after Down
  int resultAtFirstPage = -1;
  bool titleGone = false;
  std::vector<LONG> galleryRowSteps;  // from each thumbnail of the gallery's row to the next
  LONG galleryRowOffCentre = -1;      // from the canvas's middle to the middle of that row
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
  // How far the middle of the hot spots on the first one's row stands from the canvas's middle.
  static LONG RowOffCentre(const std::vector<TitleHotSpot>& spots) {
    LONG left = LetterboxRect.right, right = LetterboxRect.left;
    for (const TitleHotSpot& spot : spots) {
      if (spot.rect.top != spots.front().rect.top) continue;
      left = std::min(left, spot.rect.left);
      right = std::max(right, spot.rect.right);
    }
    return std::abs((left + right) - (LetterboxRect.left + LetterboxRect.right)) / 2;
  }
  // The gallery is back over the title, the viewer gone.
  static bool GalleryBack() { return TitleSettled(4) && FindLayer("viewer") == nullptr; }
  void ClickFirstEntry(StepId next) {
    Act(display_test::MoveToClient(window_, kFirstTile.x, kFirstTile.y) + " click 1", next);
  }

  void Step() override {
    switch (step_) {
      case kTitleShown:
        if (!WindowFocused() || !TitleSettled(2)) return;
        screenshot = display_test::SaveScreenshotAs(CORVALIS_ARTEFACT_DIR, "title_on_display");
        Act("type --window " + window_ + " wideview", kOpenGallery);
        return;
      case kOpenGallery:
        Act(display_test::MoveToClient(window_, 512, 430) + " click 1", kGalleryShown);
        return;
      case kGalleryShown:
        if (!TitleSettled(4)) return;  // the three unlocked entries and the back button
        galleryRowSteps = RowSteps(TheTitleMenu->cursor.hotSpots);
        galleryRowOffCentre = RowOffCentre(TheTitleMenu->cursor.hotSpots);
        Act(display_test::MoveToClient(window_, kFirstTile.x, kFirstTile.y), kBalloonShown);
        return;
      case kBalloonShown:
        if (TheTitleMenu->balloon == nullptr) return;
        galleryShot = display_test::SaveScreenshotAs(CORVALIS_ARTEFACT_DIR, "title_gallery");
        ClickFirstEntry(kPictureShown);
        return;
      case kPictureShown:
        if (!display_test::GalleryPictureShown()) return;
        step_ = kPictureHeld;
        return;
      // Two seconds with nobody acting: the picture stays.
      case kPictureHeld:
        if (!display_test::GalleryPictureShown()) ++pictureLeft;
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
        if (!display_test::GalleryPictureShown()) return;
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
  display_test::PlayToTheEnd(player, display_test::Sound::foundDriver);
  EXPECT_TRUE(player.screenshot);
  EXPECT_TRUE(player.galleryShot);
  ASSERT_EQ(player.galleryRowSteps.size(), 2u) << "three thumbnails in a row";
  EXPECT_EQ(player.galleryRowSteps[0], player.galleryRowSteps[1]) << "a place left empty";
  EXPECT_LE(player.galleryRowOffCentre, 1) << "the row of thumbnails stands off the middle";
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

// From the title through the gallery's third entry, the scene's replay, each page turned by a click
// on the greyed SAVE button, back to the gallery; then the replay once more, left with Escape as
// soon as its first page waits.
enum ReplayStepId {
  kReplayTitle,
  kReplayGallery,
  kReplayPick,
  kReplayPickFirst,
  kReplayBackAtEnd,
  kReplayGreyedSaveClicked,
  kReplayPickAgain,
  kReplayFirstPage,
  kReplayBackByEscape,
  kReplayDone
};

class ReplayPlayer : public display_test::StepPlayer<ReplayStepId> {
 public:
  ReplayPlayer() : StepPlayer(kReplayTitle, kReplayDone, std::chrono::seconds(150)) {}

  // A file as it was before the first replay: whether it existed and when it was written.
  struct FileMark {
    bool exists = false;
    std::filesystem::file_time_type time;
    bool operator==(const FileMark&) const = default;
  };
  static constexpr int32_t kSceneSlot = 1;        // a slot no replay may write
  static constexpr int32_t kChosenAnswers = 901;  // the answers taken at each choice
  int64_t moneyBefore = -1, moneyAfter = -2;
  FileMark sceneSlotBefore, sceneSlotAfter, answersBefore, answersAfter;
  int lastPageShown = 0;            // the highest page of the scene seen in the first replay
  bool firstPageShot = false;       // its first page, kept as a picture
  int pageLeftByEscape = 0;         // the page of the second replay when Escape took it back
  int framesHeldAfterCancel = 0;    // frames the cancelled first page stayed up, its script held
  int greyedSaveClickedOn = 0;      // the page whose greyed SAVE was clicked last
  int framesSinceGreyedSave = 0;    // frames the page clicked stayed up since
  int pagesTurnedByGreyedSave = 0;  // pages that a click on the greyed SAVE turned
  std::vector<std::string> modulesSeen;   // the modules that ran after the first pick, in order
  std::vector<std::string> savesOffered;  // the ways to save open on the replay's first page
  bool savingAfter = true;                // saving offered in the gallery after the replay

 private:
  static FileMark Mark(int32_t slot) {
    const std::filesystem::path file = platform::ToDiskPath(SlotSavePath(slot));
    FileMark mark;
    std::error_code error;
    mark.exists = std::filesystem::exists(file, error);
    if (mark.exists) mark.time = std::filesystem::last_write_time(file, error);
    return mark;
  }
  static int64_t Money() {
    const auto user = orvane::usual::current_user();
    return user != nullptr ? user->money : -1;
  }
  // The gallery is up again, with the title's own module on top of the scripts.
  static bool GalleryBack() { return TitleSettled(4) && display_test::TopModule() == "title"; }
  // The scene's page of that number shows its whole text and waits.
  static bool ScenePageShown(int number) {
    return GetScriptVar("ScenePage") == number && display_test::ScenePageShown();
  }
  // The third thumbnail of the gallery's row, the scene's entry, clicked at its middle.
  void PickTheScene(ReplayStepId next) {
    std::vector<POINT> row;
    for (const TitleHotSpot& spot : TheTitleMenu->cursor.hotSpots)
      if (spot.rect.top == TheTitleMenu->cursor.hotSpots.front().rect.top) row.push_back(spot.hot);
    if (row.size() != 3) return GiveUp();
    const POINT third = *std::max_element(row.begin(), row.end(),
                                          [](const POINT& a, const POINT& b) { return a.x < b.x; });
    Act(display_test::MoveToClient(window_, third.x, third.y) + " click 1", next);
  }

  void EveryFrame() override {
    if (step_ < kReplayBackAtEnd) return;
    const std::string module = display_test::TopModule();
    if (step_ == kReplayBackByEscape && module == "scene" && GetScriptVar("ScenePage") == 1 &&
        !TheMessageState.pageWaiting)
      ++framesHeldAfterCancel;
    if (!module.empty() && (modulesSeen.empty() || modulesSeen.back() != module))
      modulesSeen.push_back(module);
    if (step_ != kReplayBackAtEnd || module != "scene") return;
    if (!firstPageShot && ScenePageShown(1))
      firstPageShot = display_test::SaveScreenshotAs(CORVALIS_ARTEFACT_DIR, "gallery_replay_page");
    lastPageShown = std::max(lastPageShown, GetScriptVar("ScenePage"));
  }

  void Step() override {
    switch (step_) {
      case kReplayTitle:
        if (!WindowFocused() || !TitleSettled(2)) return;
        Act("type --window " + window_ + " wideview", kReplayGallery);
        return;
      case kReplayGallery:
        if (!TitleSettled(2)) return;
        Act(display_test::MoveToClient(window_, 512, 430) + " click 1", kReplayPick);
        return;
      case kReplayPick:
        if (!TitleSettled(4)) return;
        moneyBefore = Money();
        sceneSlotBefore = Mark(kSceneSlot);
        answersBefore = Mark(kChosenAnswers);
        WaitFrames(kFramesPerSecond / 2);  // a moment, as after every return to the gallery
        step_ = kReplayPickFirst;
        return;
      case kReplayPickFirst: PickTheScene(kReplayBackAtEnd); return;
      case kReplayBackAtEnd:
        // Each page waits for a click: the greyed SAVE is clicked, a spot of the page as any.
        if (display_test::TopModule() == "scene" && ScenePageShown(greyedSaveClickedOn + 1)) {
          const RECT& save = TheMessageWindow.buttonRects[kSaveButton];
          ++greyedSaveClickedOn;
          framesSinceGreyedSave = 0;
          Act(display_test::MoveToClient(window_, (save.left + save.right) / 2,
                                         (save.top + save.bottom) / 2) +
                  " click 1",
              kReplayGreyedSaveClicked);
          return;
        }
        if (lastPageShown == 0 || !GalleryBack()) return;
        moneyAfter = Money();
        sceneSlotAfter = Mark(kSceneSlot);
        answersAfter = Mark(kChosenAnswers);
        display_test::SaveScreenshotAs(CORVALIS_ARTEFACT_DIR, "gallery_after_replay");
        WaitFrames(kFramesPerSecond / 2);  // the title takes no click just after it is back
        step_ = kReplayPickAgain;
        return;
      case kReplayGreyedSaveClicked:
        if (display_test::TopModule() == "scene" &&
            GetScriptVar("ScenePage") == greyedSaveClickedOn) {
          if (++framesSinceGreyedSave > kFramesPerSecond) GiveUp();  // the click kept the page
          return;
        }
        ++pagesTurnedByGreyedSave;
        step_ = kReplayBackAtEnd;
        return;
      case kReplayPickAgain: PickTheScene(kReplayFirstPage); return;
      case kReplayFirstPage:
        // Its text may still be coming in.
        if (display_test::TopModule() != "scene" || GetScriptVar("ScenePage") != 1 ||
            !TheMessageState.pageWaiting)
          return;
        pageLeftByEscape = 1;
        savesOffered = display_test::SavesOffered();
        Act("key --window " + window_ + " Escape", kReplayBackByEscape);
        return;
      case kReplayBackByEscape:
        if (display_test::TopModule() == "scene") pageLeftByEscape = GetScriptVar("ScenePage");
        if (!GalleryBack()) return;
        savingAfter = TheEngineSwitches[kSaveAllowed] != 0;
        step_ = kReplayDone;
        return;
      case kReplayDone: return;
    }
  }
};

TEST(TitleOnDisplayTest, TheGallerysSceneReplayGivesNothingAndWritesNoSlot) {
  SKIP_WITHOUT_DISPLAY();
  ReplayPlayer player;
  ASSERT_TRUE(display_test::PlayToTheEnd(player, display_test::Sound::foundDriver))
      << "the replays came back to the gallery";
  EXPECT_EQ(player.lastPageShown, 4) << "the replay showed every page of the scene";
  for (const std::string& module : player.modulesSeen)
    EXPECT_TRUE(module == "title" || module == "scene") << module << " ran from the gallery";
  EXPECT_NE(player.moneyBefore, -1) << "no player data at the title";
  EXPECT_EQ(player.moneyAfter, player.moneyBefore) << "the scene's start given again";
  EXPECT_TRUE(player.sceneSlotAfter == player.sceneSlotBefore) << "the scene's own slot written";
  EXPECT_TRUE(player.answersAfter == player.answersBefore) << "the choice's answers written";
  EXPECT_EQ(player.pagesTurnedByGreyedSave, 4) << "a click on the greyed SAVE kept a page up";
  EXPECT_EQ(player.pageLeftByEscape, 1) << "Escape left the replay on its first page";
  EXPECT_LE(player.framesHeldAfterCancel, 1) << "the cancelled page stayed up";
  EXPECT_EQ(player.savesOffered, std::vector<std::string>{}) << "a save offered in the replay";
  EXPECT_FALSE(player.savingAfter) << "the replay gave the gallery saving it did not have";
}

}  // namespace
