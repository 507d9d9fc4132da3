// The quest result in the whole program on a virtual display, driven by xdotool as a player would:
// the sample's last module adds a quest reward and opens the quest result over the scene (kept in
// artefacts/ as quest_result_on_display.png); Return closes it with "se001" and the script goes on
// to the harvest notice, whose item cells stand in the middle of its card
// (harvest_result_on_display.png); the pointer on its first icon shows the item's balloon, which
// leaves the card's title band in sight (harvest_balloon_on_display.png).
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <string>
#include <vector>

#include "core/process.h"
#include "gamedata/player/user.h"
#include "media/device/d3d_application.h"
#include "menu2/balloon.h"
#include "menu2/widget_tree.h"
#include "modes/harvest_result.h"
#include "modes/interface_sound.h"
#include "modes/quest_result.h"
#include "platform/win32/messages.h"
#include "services/scenario.h"
#include "tests/scenario/program_on_display.h"

namespace {

enum StepId {
  kLeaveTitle,
  kQuestShown,
  kReleaseReturn,
  kScriptGoesOn,
  kHarvestShown,
  kHarvestBalloon,
  kDone
};

// Where the harvest card's item cells begin and end along the middle of their last row, as the
// frame drew them, and where the card itself does, in back-buffer pixels: the card's light cells
// against the paper between them.
struct CardRow {
  int cardLeft = -1, cardRight = -1, cellsLeft = -1, cellsRight = -1;
  // The rows of the title band, found down the card 30 pixels in from its left edge.
  int bandTop = -1, bandBottom = -1;
};

bool Near(D3DCOLOR c, int red, int green, int blue) {
  const int r = c >> 16 & 0xFF, g = c >> 8 & 0xFF, b = c & 0xFF;
  return std::abs(r - red) <= 8 && std::abs(g - green) <= 8 && std::abs(b - blue) <= 8;
}

CardRow MeasureHarvestCard(const orvane::usual::harvest_result_phase_t& phase) {
  CardRow row;
  if (phase.picture == nullptr) return row;
  const std::vector<D3DCOLOR> pixels = display_test::BackBufferPixels();
  const auto width = static_cast<int>(TheD3DApplication->presentParameters.BackBufferWidth);
  const float cardWidth = (phase.picture->right - phase.picture->left) * phase.scale;
  row.cardLeft = static_cast<int>(phase.picture_x);
  row.cardRight = static_cast<int>(phase.picture_x + cardWidth) - 1;
  // The cells' rows start 80 below the card's top, 32 apart: the middle of the third.
  const int y = static_cast<int>(phase.picture_y + (80 + 2 * 32 + 16) * phase.scale);
  for (int x = std::max(row.cardLeft, 0); x <= row.cardRight && x < width; ++x) {
    const size_t at = static_cast<size_t>(y) * static_cast<size_t>(width) + static_cast<size_t>(x);
    if (at >= pixels.size()) break;
    if (!Near(pixels[at], 214, 198, 164)) continue;
    if (row.cellsLeft < 0) row.cellsLeft = x;
    row.cellsRight = x;
  }
  const float cardHeight = (phase.picture->bottom - phase.picture->top) * phase.scale;
  const int x = row.cardLeft + static_cast<int>(30 * phase.scale);
  for (int y = std::max(static_cast<int>(phase.picture_y), 0);
       y < static_cast<int>(phase.picture_y + cardHeight) && x >= 0 && x < width; ++y) {
    const size_t at = static_cast<size_t>(y) * static_cast<size_t>(width) + static_cast<size_t>(x);
    if (at >= pixels.size() || !Near(pixels[at], 120, 170, 90)) continue;
    if (row.bandTop < 0) row.bandTop = y;
    row.bandBottom = y + 1;
  }
  return row;
}

class Player : public display_test::StepPlayer<StepId> {
 public:
  Player() : StepPlayer(kLeaveTitle, kDone, std::chrono::seconds(120)) {
    orvane::system::interface_sound_output = [this](const char* name) { sounds.push_back(name); };
  }
  ~Player() override { orvane::system::interface_sound_output = nullptr; }

  bool screenshot = false;
  int icons = -1;
  std::string money_earned;
  std::vector<std::string> sounds;
  CardRow harvestCard;
  RECT balloon{};
  bool balloonShown = false;

 private:
  void Step() override {
    switch (step_) {
      case kLeaveTitle:
        if (!LeaveTitleForScript()) return;
        ScenarioServices().ExecScript("idle", "top");
        step_ = kQuestShown;
        WaitFrames(10);
        return;
      case kQuestShown: {
        auto* notice = dynamic_cast<orvane::usual::quest_result_t*>(FindProcess("quest_result"));
        if (notice == nullptr) return;
        auto* phase = dynamic_cast<orvane::usual::quest_result_phase_t*>(notice->top_phase().get());
        if (phase == nullptr) return;
        icons = static_cast<int>(phase->drops.icons.size() + phase->supplemental.icons.size());
        money_earned = phase->labels[0].text;
        screenshot =
            display_test::SaveScreenshotAs(CORVALIS_ARTEFACT_DIR, "quest_result_on_display.png");
        Act("keydown Return", kReleaseReturn);
        return;
      }
      case kReleaseReturn: Act("keyup Return", kScriptGoesOn); return;
      case kScriptGoesOn:
        // Held a little longer while the notice stays: it may have missed the first press.
        if (FindProcess("quest_result") != nullptr) {
          Act("keydown Return", kReleaseReturn);
          return;
        }
        if (FindProcess("harvest_result") == nullptr) return;
        WaitFrames(10);
        step_ = kHarvestShown;
        return;
      case kHarvestShown: {
        auto* notice =
            dynamic_cast<orvane::usual::harvest_result_t*>(FindProcess("harvest_result"));
        if (notice == nullptr) return;
        auto* phase =
            dynamic_cast<orvane::usual::harvest_result_phase_t*>(notice->top_phase().get());
        if (phase == nullptr) return;
        harvestCard = MeasureHarvestCard(*phase);
        display_test::SaveScreenshotAs(CORVALIS_ARTEFACT_DIR, "harvest_result_on_display.png");
        if (phase->icons.icons.empty() || !WindowFocused()) {
          step_ = kDone;
          return;
        }
        const orvane::item_icon_t& icon = *phase->icons.icons.front();
        Act(display_test::MoveToMiddle(window_, icon.hit_left, icon.hit_top, icon.hit_right,
                                       icon.hit_bottom),
            kHarvestBalloon);
        WaitFrames(30);
        return;
      }
      case kHarvestBalloon: {
        const auto& shown = menu2::GetMenuRoot()->shownBalloon;
        if (shown == nullptr && ++balloonWaits_ < 300) return;
        balloonShown = shown != nullptr;
        if (balloonShown) balloon = shown->rect;
        display_test::SaveScreenshotAs(CORVALIS_ARTEFACT_DIR, "harvest_balloon_on_display.png");
        step_ = kDone;
        return;
      }
      case kDone: return;
    }
  }

  int balloonWaits_ = 0;
};

TEST(NoticeOnDisplayTest, TheQuestResultClosesOnReturnAndTheScriptGoesOn) {
  SKIP_WITHOUT_DISPLAY();
  setenv("SDL_AUDIODRIVER", "dummy", 0);
  Player player;
  EXPECT_EQ(display_test::RunSampleProgram([&] { player.Frame(); }), 0);

  EXPECT_EQ(player.step_, kDone);
  EXPECT_TRUE(player.screenshot);
  EXPECT_GT(player.icons, 0) << "the quest's reward items";
  EXPECT_FALSE(player.money_earned.empty());
  ASSERT_FALSE(player.sounds.empty());
  EXPECT_EQ(player.sounds.front(), "se001");
  // The card leaves as much room left of its cells as right of them.
  const CardRow& card = player.harvestCard;
  ASSERT_GE(card.cellsLeft, 0) << "the harvest card's cells were not found";
  EXPECT_NEAR(card.cellsLeft - card.cardLeft, card.cardRight - card.cellsRight, 3)
      << "card " << card.cardLeft << ".." << card.cardRight << ", cells " << card.cellsLeft << ".."
      << card.cellsRight;
  // An icon's balloon rises from the icon over the card: the title band stays in sight.
  ASSERT_GE(card.bandTop, 0) << "the harvest card's title band was not found";
  ASSERT_TRUE(player.balloonShown) << "no balloon over the first harvested item";
  EXPECT_TRUE(player.balloon.bottom <= card.bandTop || player.balloon.top >= card.bandBottom)
      << "balloon rows " << player.balloon.top << ".." << player.balloon.bottom << ", band rows "
      << card.bandTop << ".." << card.bandBottom;
}

}  // namespace
