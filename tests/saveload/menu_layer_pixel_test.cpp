// The menu layer's background on the headless device: the frame on screen when the layer opened,
// at half brightness, whatever was drawn since; opaque black when there is nothing to show.
#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "core/launch_settings.h"
#include "core/path_table.h"
#include "core/process.h"
#include "media/device/d3d_application.h"
#include "saveload/menu_layer.h"
#include "saveload/save_capture.h"
#include "scenario/capture_state.h"
#include "services/guild_hall.h"
#include "tests/media/back_buffer_picture.h"
#include "tests/media/test_device.h"

namespace {

constexpr uint32_t kWidth = 1024, kHeight = 576;

class still_menu_t : public toplevel_menu_t {
 public:
  still_menu_t() : toplevel_menu_t(true) {}
  void on_select(menu2::CMenu2&, bool, const menu2::GridT*) override {}
};

class MenuLayerPixels : public ::testing::Test {
 protected:
  void SetUp() override {
    SetDataRoots("BrenlowWorks\\corvalis_plus", "BrenlowWorks\\corvalis");
    if (media_test::CreateTestDevice(kWidth, kHeight) != D3D_OK) GTEST_SKIP() << "no GL context";
    device_ = TheD3DApplication->device;
  }
  void TearDown() override { D3D_DestroyApplication(); }

  D3DCOLOR PixelAt(uint32_t x, uint32_t y) {
    return headless_device::ReadBackBuffer(device_)[static_cast<size_t>(y) * kWidth + x];
  }
  // The left half one colour, the right half another.
  void PaintFrame(D3DCOLOR left, D3DCOLOR right) {
    device_->Clear(0, nullptr, D3DCLEAR_TARGET, left, 1.0f, 0);
    const D3DRECT half{kWidth / 2, 0, kWidth, kHeight};
    device_->Clear(1, &half, D3DCLEAR_TARGET, right, 1.0f, 0);
  }

  IDirect3DDevice9* device_ = nullptr;
};

TEST_F(MenuLayerPixels, TheBackgroundIsTheOpeningFrameAtHalfBrightness) {
  PaintFrame(0xFFC08040, 0xFF20FFE0);
  auto menu = std::make_shared<still_menu_t>();
  ASSERT_NE(menu->layer->background, nullptr);
  EXPECT_EQ(menu->layer->background->name, "System menu BG");

  device_->Clear(0, nullptr, D3DCLEAR_TARGET, 0xFF0000FF, 1.0f, 0);  // drawn since
  device_->BeginScene();
  menu->layer->Draw();
  device_->EndScene();
  media_test::SaveBackBufferPicture(device_, CORVALIS_ARTEFACT_DIR, "menu_layer_background.png");
  const auto near = [](D3DCOLOR actual, D3DCOLOR expected) {
    for (int shift = 0; shift < 24; shift += 8) {
      const int a = static_cast<int>((actual >> shift) & 0xFF);
      const int e = static_cast<int>((expected >> shift) & 0xFF);
      if (std::abs(a - e) > 2) return false;
    }
    return true;
  };
  EXPECT_PRED2(near, PixelAt(10, 10), 0xFF604020u);
  EXPECT_PRED2(near, PixelAt(kWidth - 10, kHeight - 10), 0xFF107F70u);
}

TEST_F(MenuLayerPixels, WithoutAPictureTheLayerClearsToBlack) {
  auto menu = std::make_shared<still_menu_t>();
  menu->layer->background.reset();
  device_->Clear(0, nullptr, D3DCLEAR_TARGET, 0xFFFFFFFF, 1.0f, 0);
  menu->layer->Draw();
  EXPECT_EQ(PixelAt(100, 100) & 0xFFFFFF, 0u);
}

// A menu opened over the player's own hall takes the save picture from the frame it dims; over
// anything else the picture stays the scenario's.
TEST_F(MenuLayerPixels, AMenuOverTheOwnHallTakesTheSavePicture) {
  const guild_hall_services interim = GuildHallServices();
  GuildHallServices().IsOwnHallBuilt = [] { return true; };
  for (const char* below : {"Scenario", "Guild"}) {
    TheCaptureState.sharedThumbnail.reset();
    auto* process = new CProcess(below);
    PaintFrame(0xFFC08040, 0xFF20FFE0);
    { auto menu = std::make_shared<still_menu_t>(); }
    EXPECT_EQ(TheCaptureState.sharedThumbnail != nullptr, std::string(below) == "Guild") << below;
    // A save made over the hall alone (the File menu's) takes it at the save.
    TheCaptureState.sharedThumbnail.reset();
    TakeOwnHallThumbnail(0);
    EXPECT_EQ(TheCaptureState.sharedThumbnail != nullptr, std::string(below) == "Guild") << below;
    process->Release();
  }
  TheCaptureState.sharedThumbnail.reset();
  GuildHallServices() = interim;
}

// A screen opened over the own hall takes the picture as it opens, also when the script opened it
// and put its own process back on top; a screen over the scenario leaves the scenario's picture.
TEST_F(MenuLayerPixels, AScreenOverTheOwnHallTakesTheSavePicture) {
  const guild_hall_services interim = GuildHallServices();
  GuildHallServices().IsOwnHallBuilt = [] { return true; };
  struct Case {
    std::vector<const char*> stack;  // bottom first
    bool taken;
  };
  const Case cases[] = {{{"Guild", "Screen"}, true},
                        {{"Script", "Guild", "Screen"}, true},
                        {{"Guild", "Screen", "Script"}, true},
                        {{"Scenario", "Screen", "Script"}, false},
                        {{"Guild", "Script", "Screen"}, false}};
  for (const Case& c : cases) {
    std::vector<CProcess*> processes;
    for (const char* name : c.stack) processes.push_back(new CProcess(name));
    PaintFrame(0xFFC08040, 0xFF20FFE0);
    TheCaptureState.sharedThumbnail.reset();
    TakeOwnHallThumbnailUnderScreen();
    EXPECT_EQ(TheCaptureState.sharedThumbnail != nullptr, c.taken) << c.stack.back();
    for (auto it = processes.rbegin(); it != processes.rend(); ++it) (*it)->Release();
  }
  TheCaptureState.sharedThumbnail.reset();
  GuildHallServices() = interim;
}

}  // namespace
