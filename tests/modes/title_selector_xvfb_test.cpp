// The title selector in the whole program on a virtual display, driven by xdotool as a player would:
// the sample's last module shows its result notices (each closed with Return), grants titles and
// opens the selector over the player's first unit. It shows its four part boxes, each with a name in
// it, and the list of slot 0 (kept in artefacts/ as title_selector_on_display.png), the page and its
// description box inside the canvas; a click on a title puts it into slot 0
// (title_selector_slot_filled.png), Escape closes the selector and the script logs the unit's
// title names.
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <string>
#include <string_view>

#include "core/canvas.h"
#include "core/process.h"
#include "gamedata/player/unit.h"
#include "modes/title_selector.h"
#include "platform/text/cp932.h"
#include "platform/win32/debug_output.h"
#include "platform/win32/messages.h"
#include "services/scenario.h"
#include "tests/scenario/program_on_display.h"

namespace {

using orvane::usual::base_title_phase_t;
using orvane::usual::title_selector_phase_t;

enum StepId {
  kLeaveTitle,
  kThroughNotices,
  kReleaseReturn,
  kSelectorShown,
  kPressTitle,
  kReleaseTitle,
  kSlotFilled,
  kPressEscape,
  kReleaseEscape,
  kClosed,
  kLogged,
  kDone
};

// Frames after a click or a key before it is given again.
constexpr int kFramesBeforeRetry = 60;
// White pixels in a part box that tell a name stands in it: a short name in the 15-pixel font has
// some forty.
constexpr int kLetterPixels = 20;

class Player : public display_test::StepPlayer<StepId> {
 public:
  Player() : StepPlayer(kLeaveTitle, kDone, std::chrono::seconds(150)) {
    SetDebugOutputSink([this](std::string_view text) { log += text; });
  }
  ~Player() override { SetDebugOutputSink({}); }

  int partboxes = 0;        // with a size on the screen
  int named_partboxes = 0;  // with letters drawn in them: a title's name or the empty slot's
  // How far the page's picture and its description box keep from the canvas's edges, in pixels.
  float page_margin = -1;
  float description_margin = -1;
  size_t listed = 0;
  bool shown_screenshot = false;
  bool filled_screenshot = false;
  uint32_t slot0_title = 0;
  std::string unit_titles;
  std::string log;
  std::string progress;

 private:
  // Each step the player reaches, with the seconds since the start: where a failed play stood.
  void EveryFrame() override {
    if (step_ == traced_step_) return;
    traced_step_ = step_;
    const std::chrono::duration<double> since = std::chrono::steady_clock::now() - started_;
    progress += " " + std::to_string(step_) + "@" + std::to_string(static_cast<int>(since.count()));
  }

  // The selector's page once its list stands; null before.
  static title_selector_phase_t* SelectorPage() {
    auto* selector = dynamic_cast<orvane::usual::title_selector_t*>(FindProcess("title_selector"));
    if (selector == nullptr) return nullptr;
    auto* page = dynamic_cast<title_selector_phase_t*>(selector->top_phase().get());
    return page != nullptr && page->list ? page : nullptr;
  }

  // The centre of the first listed cell that holds a title, in pixels; false when none does.
  static bool FirstTitleCell(title_selector_phase_t& page, int& x, int& y) {
    for (int32_t row = 0; row < 8; ++row) {
      for (int32_t column = 0; column < base_title_phase_t::kColumns; ++column) {
        const orvane::usual::title_entry_t* entry = page.entry_at({column, row});
        if (entry == nullptr || entry->number() == 0) continue;
        x = static_cast<int>(page.list_position.x + (column + 0.5f) * page.cell_width);
        y = static_cast<int>(page.list_position.y + (row + 0.5f) * page.row_height);
        return true;
      }
    }
    return false;
  }

  static RECT BoxRect(const base_title_phase_t::partbox_t& box) {
    const auto half_width = static_cast<LONG>(box.width / 2),
               half_height = static_cast<LONG>(box.height / 2);
    return RECT{box.x - half_width, box.y - half_height, box.x + half_width, box.y + half_height};
  }

  // The least distance from an edge of the box to the same edge of the canvas, inward positive.
  static float InsideBy(float left, float top, float right, float bottom) {
    return std::min({left - static_cast<float>(LetterboxRect.left),
                     top - static_cast<float>(LetterboxRect.top),
                     static_cast<float>(LetterboxRect.right) - right,
                     static_cast<float>(LetterboxRect.bottom) - bottom});
  }
  void MeasureMargins(title_selector_phase_t& page) {
    const auto [left, top, right, bottom] = page.background.bounds();
    page_margin = InsideBy(left, top, right, bottom);
    const RECT& box = page.description_rect;
    description_margin = InsideBy(static_cast<float>(box.left), static_cast<float>(box.top),
                                  static_cast<float>(box.right), static_cast<float>(box.bottom));
  }

  // The pointer goes onto the title; pressed and released in the frames after.
  void PointAtFirstTitle(title_selector_phase_t& page) {
    int x = 0, y = 0;
    if (!FirstTitleCell(page, x, y)) return;
    frames_since_click_ = 0;
    Act(display_test::MoveToClient(window_, x, y), kPressTitle);
  }

  void Step() override {
    switch (step_) {
      case kLeaveTitle:
        if (!LeaveTitleForScript()) return;
        ScenarioServices().ExecScript("idle", "top");
        step_ = kThroughNotices;
        WaitFrames(10);
        return;
      case kThroughNotices:
        // Each result notice closes on Return, until the selector stands.
        if (SelectorPage() != nullptr) {
          step_ = kSelectorShown;
          WaitFrames(10);
          return;
        }
        if (FindProcess("quest_result") != nullptr || FindProcess("harvest_result") != nullptr)
          Act("keydown Return", kReleaseReturn);
        return;
      case kReleaseReturn: Act("keyup Return", kThroughNotices); return;
      case kSelectorShown: {
        title_selector_phase_t* page = SelectorPage();
        if (page == nullptr) return;
        for (const base_title_phase_t::partbox_t& box : page->partboxes) {
          partboxes += box.width > 0.0f && box.height > 0.0f ? 1 : 0;
          named_partboxes += display_test::LightPixelsInside(BoxRect(box)) >= kLetterPixels ? 1 : 0;
        }
        for (int32_t row = 0; row < 8; ++row) {
          for (int32_t column = 0; column < base_title_phase_t::kColumns; ++column)
            listed += page->entry_at({column, row}) != nullptr ? 1 : 0;
        }
        MeasureMargins(*page);
        shown_screenshot =
            display_test::SaveScreenshotAs(CORVALIS_ARTEFACT_DIR, "title_selector_on_display.png");
        PointAtFirstTitle(*page);
        return;
      }
      case kPressTitle: Act("mousedown 1", kReleaseTitle); return;
      case kReleaseTitle: Act("mouseup 1", kSlotFilled); return;
      case kSlotFilled: {
        title_selector_phase_t* page = SelectorPage();
        if (page == nullptr || !page->proxy) return;
        slot0_title = page->proxy->title_in_slot(0);
        if (slot0_title == 0) {
          // The click may have come before the pointer's move: clicked again after a while.
          if (++frames_since_click_ > kFramesBeforeRetry) PointAtFirstTitle(*page);
          return;
        }
        // As the log has them: converted from the game's text.
        if (auto* unit_proxy = dynamic_cast<base_title_phase_t::title_proxy_t*>(page->proxy.get()))
          unit_titles = unit_proxy->unit ? Cp932ToUtf8(unit_proxy->unit->title_names()) : "";
        filled_screenshot =
            display_test::SaveScreenshotAs(CORVALIS_ARTEFACT_DIR, "title_selector_slot_filled.png");
        step_ = kPressEscape;
        return;
      }
      // Escape is held over a few frames, as the selector reads the keys once a frame.
      case kPressEscape:
        frames_since_escape_ = 0;
        Act("keydown Escape", kReleaseEscape);
        return;
      case kReleaseEscape: Act("keyup Escape", kClosed); return;
      case kClosed:
        if (FindProcess("title_selector") != nullptr) {
          // Pressed again only once the first press has had time to close it.
          if (++frames_since_escape_ > kFramesBeforeRetry) step_ = kPressEscape;
          return;
        }
        step_ = kLogged;
        return;
      case kLogged:
        if (log.find("notices: unit titles: ") == std::string::npos) return;
        step_ = kDone;
        return;
      case kDone: return;
    }
  }

  int frames_since_click_ = 0;
  int frames_since_escape_ = 0;
  StepId traced_step_ = kDone;
  const std::chrono::steady_clock::time_point started_ = std::chrono::steady_clock::now();
};

TEST(TitleSelectorOnDisplayTest, AClickPutsATitleIntoSlotZeroAndEscapeCloses) {
  SKIP_WITHOUT_DISPLAY();
  setenv("SDL_AUDIODRIVER", "dummy", 0);
  Player player;
  EXPECT_EQ(display_test::RunSampleProgram([&] { player.Frame(); }), 0);

  EXPECT_EQ(player.step_, kDone) << "steps reached:" << player.progress;
  EXPECT_EQ(player.partboxes, 4);
  EXPECT_EQ(player.named_partboxes, 4) << "an empty slot shows the name of title 0";
  // The page stands on the canvas's bottom edge, its description box and lowest text line inside.
  EXPECT_GE(player.page_margin, 0.0f);
  EXPECT_GE(player.description_margin, 0.0f);
  EXPECT_GT(player.listed, 0u) << "the titles that fit slot 0";
  EXPECT_TRUE(player.shown_screenshot);
  EXPECT_TRUE(player.filled_screenshot);
  EXPECT_NE(player.slot0_title, 0u);
  ASSERT_FALSE(player.unit_titles.empty());
  EXPECT_NE(player.log.find("notices: unit titles: " + player.unit_titles), std::string::npos);
}

}  // namespace
