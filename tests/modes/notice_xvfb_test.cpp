// The quest result in the whole program on a virtual display, driven by xdotool as a player would:
// the sample's last module adds a quest reward and opens the quest result over the scene (kept in
// artefacts/ as quest_result_on_display.png); Return closes it with "se001" and the script goes on
// to the harvest notice, whose item cells stand in the middle of its card
// (harvest_result_on_display.png).
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <string>
#include <vector>

#include "core/process.h"
#include "gamedata/player/user.h"
#include "media/device/d3d_application.h"
#include "modes/harvest_result.h"
#include "modes/interface_sound.h"
#include "modes/quest_result.h"
#include "platform/win32/messages.h"
#include "services/scenario.h"
#include "tests/scenario/program_on_display.h"

namespace {

enum StepId { kLeaveTitle, kQuestShown, kReleaseReturn, kScriptGoesOn, kHarvestShown, kDone };

// Where the harvest card's item cells begin and end along the middle of their last row, as the
// frame drew them, and where the card itself does, in back-buffer pixels: the card's light cells
// against the paper between them.
struct CardRow {
  int cardLeft = -1, cardRight = -1, cellsLeft = -1, cellsRight = -1;
};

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
    const D3DCOLOR c = pixels[at];
    const int r = c >> 16 & 0xFF, g = c >> 8 & 0xFF, b = c & 0xFF;
    if (std::abs(r - 214) > 8 || std::abs(g - 198) > 8 || std::abs(b - 164) > 8) continue;
    if (row.cellsLeft < 0) row.cellsLeft = x;
    row.cellsRight = x;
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
        step_ = kDone;
        return;
      }
      case kDone: return;
    }
  }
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
}

}  // namespace
