// Start-up: the canvas values, and one whole headless run of `WinMain` with the interim services
// that comes back from a crash, counts frames and is ended by the close message.
#include "shell/startup.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>

#include "platform/fs/paths.h"
#include "platform/win32/messages.h"
#include "platform/win32/sdl_events.h"
#include "script/interim_script_process.h"
#include "shell/core/path_table.h"
#include "shell/core/settings_store.h"
#include "shell/frame_loop.h"
#include "shell/window/main_window.h"

namespace {

TEST(CanvasTest, ScaleUiScaleAndLetterbox) {
  struct Case {
    int32_t width, height;
    double scale;
    int32_t uiScale;
    RECT letterbox;
  };
  const Case cases[] = {
      {1024, 576, 1.0, 20, {0, 0, 1024, 576}},
      {1280, 720, 1.25, 25, {0, 0, 1280, 720}},
      {1280, 1024, 1.25, 25, {0, 152, 1280, 872}},  // bars above and below
      {1920, 1080, 1.875, 37, {0, 0, 1920, 1080}},
      {800, 600, 0.78125, 15, {0, 75, 800, 525}},
      {2560, 1080, 1.875, 37, {320, 0, 2240, 1080}},  // bars left and right
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.width) + "x" + std::to_string(c.height));
    const CanvasValues v = ComputeCanvas(c.width, c.height);
    EXPECT_DOUBLE_EQ(v.scale, c.scale);
    EXPECT_EQ(v.uiScale, c.uiScale);
    EXPECT_EQ(v.letterbox.left, c.letterbox.left);
    EXPECT_EQ(v.letterbox.top, c.letterbox.top);
    EXPECT_EQ(v.letterbox.right, c.letterbox.right);
    EXPECT_EQ(v.letterbox.bottom, c.letterbox.bottom);
  }
}

bool ReadMain(const char* name, int32_t* value) { return RegReadValue("main", name, value, sizeof(*value)); }

std::string LogText() {
  const char* path = BuildPath(PathKey::kUserFile, "corvalis_plus.log");
  if (path == nullptr) return {};
  std::ifstream in(platform::ToDiskPath(path), std::ios::binary);
  std::ostringstream text;
  text << in.rdbuf();
  return text.str();
}

// A run after a crash in the background, on a first start without a display: "PauseInactive"
// comes back on, the notice's default button starts the game, the network question is answered no
// for this run only, frames run until the close message, and "SafetyQuit" ends at 0.
TEST(WinMainTest, RecoversRunsFramesAndEndsCleanlyOnTheCloseMessage) {
  unsetenv("DISPLAY");
  unsetenv("WAYLAND_DISPLAY");
  ASSERT_TRUE(StartSdlEvents());
  ASSERT_TRUE(IsHeadlessRun());
  InstallInterimScriptProcess();
  ASSERT_TRUE(RegWriteDword("main", "SafetyQuit", 1));
  ASSERT_TRUE(RegWriteDword("main", "SafetyPause", 1));
  ASSERT_TRUE(RegWriteDword("main", "PauseInactive", 0));

  int frames = 0;
  int32_t safetyQuitWhileRunning = -1;
  SetFrameHook([&] {
    if (++frames == 1) ReadMain("SafetyQuit", &safetyQuitWhileRunning);
    if (frames == 5) PostMessageA(MainWindow, kMsgClose, 0, 0);
  });
  EXPECT_EQ(WinMain(nullptr, nullptr, nullptr, 1), 0);
  SetFrameHook({});
  StopSdlEvents();

  EXPECT_EQ(frames, 5);
  EXPECT_EQ(QuitFlag, 1);
  EXPECT_EQ(safetyQuitWhileRunning, 1);
  int32_t value = -1;
  ASSERT_TRUE(ReadMain("SafetyQuit", &value));
  EXPECT_EQ(value, 0);
  ASSERT_TRUE(ReadMain("PauseInactive", &value));
  EXPECT_EQ(value, 1);
  EXPECT_FALSE(ReadMain("ConnectNetwork", &value));
  EXPECT_FALSE(ReadMain("AutoUpdate", &value));

  const std::string log = LogText();
  EXPECT_NE(log.find("Product: "), std::string::npos);
  EXPECT_NE(log.find("[Direct3D]"), std::string::npos);
  EXPECT_EQ(MainWindow, nullptr);
  EXPECT_EQ(UiFont.lfHeight, 20);  // 1024 x 576
  EXPECT_STREQ(UiFont.lfFaceName, "\x82\x6C\x82\x72 \x83\x53\x83\x56\x83\x62\x83\x4E");
}

}  // namespace
