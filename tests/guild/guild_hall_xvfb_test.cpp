// The guild hall in the whole program on a virtual display, entered as the sample's script enters
// it: once the title is left, "guild" is executed at "top"; from the frame in which the hall's
// process exists a notice lists the pieces the first entry gives (artefacts/guild_hall_gifts.png);
// once Return has closed it, the hall stays the top process, above the frame's own "Script", and
// after two seconds the studio's floor fills most of the picture
// (artefacts/guild_hall_on_display.png).
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <vector>

#include "core/process.h"
#include "media/device/d3d_application.h"
#include "menu2/ui_window.h"
#include "menu2/ui_window_list.h"
#include "tests/platform/d3d9/headless_device.h"
#include "tests/scenario/program_on_display.h"

namespace {

enum StepId { kLeaveTitle, kInHall, kDone };

constexpr int kPictureFrame = 120;

// The share of pixels in the floor's brown: red over green over blue, and not dark.
double FloorShare(const std::vector<D3DCOLOR>& pixels) {
  size_t floor = 0;
  for (const D3DCOLOR pixel : pixels) {
    const int red = (pixel >> 16) & 0xFF, green = (pixel >> 8) & 0xFF, blue = pixel & 0xFF;
    if (red > 40 && red > green && green > blue) ++floor;
  }
  return pixels.empty() ? 0 : static_cast<double>(floor) / static_cast<double>(pixels.size());
}

class Player : public display_test::StepPlayer<StepId> {
 public:
  Player() : StepPlayer(kLeaveTitle, kDone) {}

  int hallFrames = 0;
  int framesBelowScript = 0;
  std::vector<std::string> giftLines;  // the lines of the first entry's notice
  bool shot = false;
  double floorShare = 0;

 private:
  void Step() override {
    switch (step_) {
      case kLeaveTitle: OpenModule("guild", "top", kInHall); return;
      case kInHall:
        if (FindProcess("Guild") == nullptr) return;
        if (!UiWindow_List().empty()) {
          if (++noticeFrames_ < 30 || !giftLines.empty()) return;
          for (const auto& line : UiWindow_List().back()->items) giftLines.push_back(line->text);
          display_test::SaveScreenshotAs(CORVALIS_ARTEFACT_DIR, "guild_hall_gifts");
          Keys({"Return"}, kInHall);
          return;
        }
        if (!giftLines.empty() && !handedOver_) {  // the script's next pass hands the hall over
          handedOver_ = true;
          WaitFrames(10);
          return;
        }
        if (!IsTopProcess("Guild")) ++framesBelowScript;
        if (++hallFrames < kPictureFrame) return;
        floorShare = FloorShare(headless_device::ReadBackBuffer(TheD3DApplication->device));
        shot = display_test::SaveScreenshotAs(CORVALIS_ARTEFACT_DIR, "guild_hall_on_display");
        step_ = kDone;
        return;
      case kDone: return;
    }
  }
  int noticeFrames_ = 0;
  bool handedOver_ = false;
};

TEST(GuildHallOnDisplayTest, TheSampleScriptsHallStaysOnTopAndShowsTheStudioFloor) {
  SKIP_WITHOUT_DISPLAY();
  Player player;
  display_test::PlayToTheEnd(player);
  EXPECT_EQ(player.framesBelowScript, 0);
  EXPECT_EQ(player.giftLines.size(), 6u) << "a heading and the five pieces given";
  EXPECT_TRUE(player.shot);
  EXPECT_GT(player.floorShare, 0.3) << "the studio's floor and walls in its warm colours";
}

}  // namespace
