// The launcher's display rules over a chosen adapter: the present parameters of a first start, the
// window and full-screen mode lists, the nearest stored mode, the depth fallback and the list texts.
#include "shell/launcher/launcher_display.h"

#include <gtest/gtest.h>

#include <string>

#include "core/settings_store.h"
#include "platform/text/sjis_text.h"
#include "platform/win32/dialog.h"
#include "platform/win32/dialog_hooks.h"
#include "platform/win32/window.h"
#include "shell/launcher/launch_settings.h"
#include "tests/shell/launcher/fake_adapter.h"

namespace {

D3DDISPLAYMODE Mode(uint32_t w, uint32_t h, uint32_t r = 60, D3DFORMAT f = D3DFMT_X8R8G8B8) {
  return {w, h, r, f};
}

const char* const kValues[] = {"DevType",     "Fullscreen",   "Fullcolor",   "Vsync",
                               "HWCursor",    "ShaderEnable", "PadEnable",   "WheelEnable",
                               "ScreenWidth", "ScreenHeight", "RefreshRate", "DepthFormat",
                               "FieldReduce", "CharReduce"};

INT_PTR QuietProc(HWND, UINT, WPARAM, LPARAM) { return FALSE; }

class LauncherDisplayTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ForceHeadlessDialogs(true);
    for (const char* name : kValues) RegDeleteMainValue(name);
    fake = InstallFakeDirect3D();
    ChosenRefreshRate = 0;
  }
  void TearDown() override {
    if (page) DestroyWindow(page);
    D3D_DestroyApplication();
  }
  void Store(const char* name, int32_t value) {
    ASSERT_TRUE(RegWriteDword("main", name, static_cast<uint32_t>(value)));
  }

  // A window with the resolution list and the full-screen box, as the settings page has them.
  HWND Page() {
    const DialogTemplate shape{
        9221,
        "display",
        200,
        100,
        {{ControlKind::ComboBox, kIdResolution, "", 0, 0, 100, 60},
         {ControlKind::CheckBox, kIdFullscreen, "full", 0, 20, 100, 12},
         {ControlKind::CheckBox, kIdPauseInactive, "pause", 0, 40, 100, 12}}};
    page = CreateDialogIndirectParamA(nullptr, &shape, nullptr, QuietProc, 0);
    return page;
  }
  std::vector<std::string> Lines() {
    std::vector<std::string> lines;
    const LRESULT count = SendDlgItemMessageA(page, kIdResolution, CB_GETCOUNT, 0, 0);
    for (LRESULT i = 0; i < count; ++i) {
      char line[200] = {};
      SendDlgItemMessageA(page, kIdResolution, CB_GETLBTEXT, static_cast<WPARAM>(i),
                          reinterpret_cast<LPARAM>(line));
      lines.push_back(line);
    }
    return lines;
  }
  std::string Selected() {
    const LRESULT index = SendDlgItemMessageA(page, kIdResolution, CB_GETCURSEL, 0, 0);
    return index < 0 ? "<none>" : Lines()[static_cast<size_t>(index)];
  }

  FakeDirect3D* fake = nullptr;
  HWND page = nullptr;
};

TEST_F(LauncherDisplayTest, FirstStartIsAWindowOf1024x576OnTheDesktopsRefresh) {
  fake->modes = {Mode(800, 600), Mode(1024, 576), Mode(1280, 720, 60), Mode(1280, 720, 75),
                 Mode(1920, 1080)};
  FillDisplaySettings(Page());
  EXPECT_EQ(PresentSettings.Windowed, TRUE);
  EXPECT_EQ(PresentSettings.BackBufferWidth, 1024u);
  EXPECT_EQ(PresentSettings.BackBufferHeight, 576u);
  EXPECT_EQ(PresentSettings.BackBufferFormat, D3DFMT_X8R8G8B8);
  EXPECT_EQ(PresentSettings.FullScreen_RefreshRateInHz, 0u);
  EXPECT_EQ(ChosenRefreshRate, 60u);
  EXPECT_EQ(PresentSettings.PresentationInterval, D3DPRESENT_INTERVAL_IMMEDIATE);
  EXPECT_EQ(PresentSettings.AutoDepthStencilFormat, D3DFMT_D24S8);
  // Window sizes once each, smaller than the desktop; full screen keeps every refresh rate.
  EXPECT_EQ(Lines(), (std::vector<std::string>{"1024 x 576  ", "1280 x 720  "}));
  EXPECT_EQ(Selected(), "1024 x 576  ");
  EXPECT_EQ(FullscreenModeList.size(), 4u);
  EXPECT_EQ(IsDlgButtonChecked(page, kIdFullscreen), static_cast<UINT>(BST_UNCHECKED));
}

TEST_F(LauncherDisplayTest, ADesktopOf1280x720OffersNoWindowOfItsSizeAnd1024x576Always) {
  fake->desktop = Mode(1280, 720);
  fake->modes = {Mode(1280, 720), Mode(1600, 900)};
  FillDisplaySettings(Page());
  // The appended size has no full-screen mode of its own.
  EXPECT_EQ(Lines(), (std::vector<std::string>{std::string("1024 x 576 ") +
                                               SjisText("（フルスクリーン不可）") + " "}));
  EXPECT_EQ(PresentSettings.BackBufferWidth, 1024u);
}

// A window must be smaller than the desktop both ways: on a desktop of 1280 x 800 a window of
// 1280 x 720 is as wide as the desktop and is not offered, though it would fit without a frame.
TEST_F(LauncherDisplayTest, ADesktopOf1280x800OffersNoWindowAsWideAsIt) {
  fake->desktop = Mode(1280, 800);
  fake->modes = {Mode(1024, 576), Mode(1152, 648), Mode(1280, 720), Mode(1280, 800)};
  FillDisplaySettings(Page());
  EXPECT_EQ(Lines(), (std::vector<std::string>{"1024 x 576  ", "1152 x 648  "}));
}

TEST_F(LauncherDisplayTest, FullScreenTakesTheStoredModeOrTheNearestByGrowth) {
  struct Case {
    int32_t width, height, refresh;
    uint32_t wantWidth, wantHeight, wantRefresh;
  };
  const Case cases[] = {
      {1280, 720, 75, 1280, 720, 75},   // listed as stored
      {1280, 800, 60, 1600, 900, 60},   // 1024, then 1280 wide, then taller: 1600 x 900
      {1280, 720, 0, 1280, 720, 60},    // refresh 0 is the desktop's
      {4000, 3000, 60, 1600, 900, 60},  // the widest there is
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.width) + "x" + std::to_string(c.height) + "@" +
                 std::to_string(c.refresh));
    fake = InstallFakeDirect3D();
    fake->modes = {Mode(1024, 576), Mode(1280, 720, 60), Mode(1280, 720, 75), Mode(1600, 900)};
    Store("Fullscreen", 1);
    Store("ScreenWidth", c.width);
    Store("ScreenHeight", c.height);
    Store("RefreshRate", c.refresh);
    FillDisplaySettings(nullptr);
    EXPECT_EQ(PresentSettings.Windowed, FALSE);
    EXPECT_EQ(PresentSettings.BackBufferWidth, c.wantWidth);
    EXPECT_EQ(PresentSettings.BackBufferHeight, c.wantHeight);
    EXPECT_EQ(PresentSettings.FullScreen_RefreshRateInHz, c.wantRefresh);
    EXPECT_EQ(LaunchSettings.ScreenWidth, static_cast<int32_t>(c.wantWidth));
  }
}

TEST_F(LauncherDisplayTest, FullScreenListTextsAreSortedWithTheirRefreshAndAspect) {
  fake->modes = {Mode(1280, 1024, 60), Mode(1280, 720, 75), Mode(1280, 720, 60),
                 Mode(1024, 576, 60)};
  Store("Fullscreen", 1);
  Store("ScreenWidth", 1280);
  Store("ScreenHeight", 720);
  Store("RefreshRate", 75);
  FillDisplaySettings(Page());
  const std::string tall = SjisText("（普通より縦長）");
  EXPECT_EQ(Lines(), (std::vector<std::string>{"1024 x 576  60Hz  ", "1280 x 720  60Hz  ",
                                               "1280 x 720  75Hz  ", "1280 x 1024  60Hz " + tall}));
  EXPECT_EQ(Selected(), "1280 x 720  75Hz  ");
  EXPECT_EQ(ChosenRefreshRate, 75u);
}

TEST_F(LauncherDisplayTest, EmptyFullScreenListGivesTheDesktopWithRefreshZero) {
  Store("Fullscreen", 1);
  FillDisplaySettings(nullptr);
  EXPECT_EQ(PresentSettings.BackBufferWidth, 1920u);
  EXPECT_EQ(PresentSettings.BackBufferHeight, 1080u);
  EXPECT_EQ(PresentSettings.FullScreen_RefreshRateInHz, 0u);
}

// A stored window as large as the desktop matches no line: the back buffer and the running
// resolution (which the canvas follows) both fall back to 1024 x 576.
TEST_F(LauncherDisplayTest, UnmatchedWindowSizeKeepsBackBufferAndSettingsInAgreement) {
  fake->modes = {Mode(1024, 576), Mode(1920, 1080)};
  Store("ScreenWidth", 1920);
  Store("ScreenHeight", 1080);
  PresentSettings.BackBufferWidth = 1600;  // left over from an earlier fill
  FillDisplaySettings(nullptr);
  EXPECT_EQ(PresentSettings.BackBufferWidth, 1024u);
  EXPECT_EQ(LaunchSettings.ScreenWidth, 1024);
  EXPECT_EQ(LaunchSettings.ScreenHeight, 576);
  int32_t stored = 0;
  ASSERT_TRUE(RegReadValue("main", "ScreenWidth", &stored, sizeof stored));
  EXPECT_EQ(stored, 1920) << "the stored value is the player's and stays";
}

TEST_F(LauncherDisplayTest, DepthFormatFallsBackAndDeviceLimitsWin) {
  struct Case {
    int32_t stored;
    std::vector<D3DFORMAT> accepted;
    D3DFORMAT want;
  };
  const Case cases[] = {
      {0, {D3DFMT_D24S8, D3DFMT_D16}, D3DFMT_D24S8},
      {80, {D3DFMT_D24S8, D3DFMT_D16}, D3DFMT_D16},  // the stored one first when accepted
      {77, {D3DFMT_D24S8}, D3DFMT_D24S8},            // rejected: the automatic order
      {0, {D3DFMT_D24X4S4}, D3DFMT_D24X4S4},
      {0, {}, D3DFMT_D15S1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.stored);
    fake = InstallFakeDirect3D();
    fake->depthFormats = c.accepted;
    Store("DepthFormat", c.stored);
    FillDisplaySettings(nullptr);
    EXPECT_EQ(PresentSettings.AutoDepthStencilFormat, c.want);
  }
}

TEST_F(LauncherDisplayTest, DeviceWithoutWindowsOrFullColourOrCursorOrShaders) {
  fake->windowed = false;
  fake->fullColor = false;
  fake->cursorCaps = 0;
  fake->pixelShader = D3DPS_VERSION(1, 4);
  fake->modes = {Mode(1024, 576, 60, D3DFMT_R5G6B5), Mode(1280, 720, 60, D3DFMT_X8R8G8B8)};
  Store("Vsync", 1);
  FillDisplaySettings(nullptr);
  EXPECT_EQ(PresentSettings.Windowed, FALSE) << "full screen regardless";
  EXPECT_EQ(PresentSettings.BackBufferFormat, D3DFMT_R5G6B5);
  EXPECT_EQ(LaunchSettings.Fullcolor, 0);
  EXPECT_EQ(FullscreenModeList.size(), 1u) << "only modes of the back buffer's format";
  EXPECT_EQ(LaunchSettings.HWCursor, 0);
  EXPECT_EQ(LaunchSettings.ShaderEnable, 0);
  EXPECT_EQ(PresentSettings.PresentationInterval, D3DPRESENT_INTERVAL_DEFAULT);
}

}  // namespace
