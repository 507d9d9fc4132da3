// The sample's title screen on a virtual display, driven by xdotool as a player would: the title
// shows with its buttons in place; "wideview" typed unlocks the gallery, whose button shows the
// unlocked entries side by side with no place left empty, a balloon over the hovered one, and its
// back button returns; then Down puts the pointer on the start button, Return picks it and the
// scenario's first page appears.
// The title and the gallery are kept in artefacts/ as title_on_display.png and title_gallery.png.
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <string>
#include <vector>

#include "core/process.h"
#include "core/shell_state.h"
#include "platform/win32/messages.h"
#include "scenario/message_state.h"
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
  kBackShown,
  kPressDown,
  kPressReturn,
  kFirstPage,
  kDone
};

class Player : public display_test::StepPlayer<StepId> {
 public:
  Player() : StepPlayer(kFindWindow, kDone) {}

  bool screenshot = false;
  bool galleryShot = false;
  int hoveredPick = -1;  // the pick value of the item the pointer was on after Down
  int resultAtFirstPage = -1;
  bool titleGone = false;
  std::vector<LONG> galleryRowSteps;  // from each thumbnail of the gallery's row to the next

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
        Act(display_test::MoveToClient(window_, 512, 448) + " click 1", kBackShown);
        return;
      case kBackShown:
        if (!TitleSettled(2)) return;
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
  EXPECT_EQ(player.hoveredPick, 1) << "Down put the pointer on the start button";
  EXPECT_EQ(player.resultAtFirstPage, 1) << "the start button's pick value";
  EXPECT_TRUE(player.titleGone) << "the start button ends the title";
}

}  // namespace
