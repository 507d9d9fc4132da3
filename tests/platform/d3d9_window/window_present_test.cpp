// The device in a real window: Present shows the back buffer 1:1 at the window's upper left (fitted
// in full screen), for the system's driver and the software device alike, also in the first present
// after the window grew by its menu bar; the back buffer keeps its contents; and a device with no
// window system behind its window draws without a surface.
#include <epoxy/egl.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <vector>

#include "platform/d3d9/d3d9.h"
#include "platform/d3d9/gl/gl_context.h"
#include "platform/d3d9/gl/gl_direct3d.h"
#include "platform/win32/dialog_template.h"
#include "platform/win32/menu_bar_picture.h"
#include "platform/win32/popup_menu.h"
#include "platform/win32/sdl_events.h"
#include "platform/win32/window.h"
#include "tests/platform/d3d9/headless_device.h"
#include "window_pixels.h"

namespace {

constexpr int kClientWidth = 96;
constexpr int kClientHeight = 64;
constexpr uint32_t kBackWidth = 48;
constexpr uint32_t kBackHeight = 32;
constexpr D3DCOLOR kRed = 0xFFFF0000;
constexpr D3DCOLOR kBlue = 0xFF0000FF;
constexpr D3DCOLOR kGreen = 0xFF00FF00;
constexpr D3DCOLOR kBlack = 0xFF000000;

LRESULT Procedure(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
  return DefWindowProcA(hwnd, message, wParam, lParam);
}

// What a window shows, rows top-down, as D3DCOLOR values.
struct Picture {
  int width = 0;
  int height = 0;
  std::vector<D3DCOLOR> pixels;
  D3DCOLOR At(int x, int y) const { return pixels[static_cast<size_t>(y) * width + x]; }
};

class WindowPresent : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    StartSdlEvents();
    WNDCLASSEXA windowClass{};
    windowClass.cbSize = sizeof(windowClass);
    windowClass.lpfnWndProc = Procedure;
    windowClass.lpszClassName = "DevicePresentTest";
    RegisterClassExA(&windowClass);
  }

  void SetUp() override { SetDeviceCooperativeLevelForTest(D3D_OK); }

  void TearDown() override { CloseDevice(); }

  // The device, its object and its window, for the next case to make anew.
  void CloseDevice() {
    if (device_ != nullptr) device_->Release();
    if (direct3d_ != nullptr) direct3d_->Release();
    if (window_ != nullptr) DestroyWindow(window_);
    device_ = nullptr;
    direct3d_ = nullptr;
    window_ = nullptr;
  }

  // False when there is no window system to show it on.
  bool ShowWindowOnDisplay(DWORD style) {
    window_ = CreateWindowExA(0, "DevicePresentTest", "present", style, 0, 0, kClientWidth,
                              kClientHeight, nullptr, nullptr, nullptr, nullptr);
    if (window_ == nullptr || !AttachSdlWindow(window_)) return false;
    ShowTableWindow(window_, SW_SHOW);
    return GetSdlWindow(window_) != nullptr;
  }

  HRESULT MakeDevice(D3DDEVTYPE type, BOOL windowed, uint32_t width = kBackWidth,
                     uint32_t height = kBackHeight,
                     uint32_t interval = D3DPRESENT_INTERVAL_IMMEDIATE) {
    direct3d_ = CreateGlDirect3D();
    D3DPRESENT_PARAMETERS parameters = headless_device::PresentParameters(width, height);
    parameters.EnableAutoDepthStencil = FALSE;
    parameters.hDeviceWindow = window_;
    parameters.Windowed = windowed;
    parameters.PresentationInterval = interval;
    return direct3d_->CreateDevice(0, type, window_, 0x46, &parameters, &device_);
  }

  // Upper half red, lower half blue.
  void DrawHalves(LONG width = kBackWidth, LONG height = kBackHeight) {
    const D3DRECT upper = {0, 0, width, height / 2};
    const D3DRECT lower = {0, height / 2, width, height};
    ASSERT_EQ(device_->Clear(1, &upper, D3DCLEAR_TARGET, kRed, 1.0f, 0), D3D_OK);
    ASSERT_EQ(device_->Clear(1, &lower, D3DCLEAR_TARGET, kBlue, 1.0f, 0), D3D_OK);
  }

  Picture ReadWindow() {
    Picture picture;
    picture.pixels = ReadWindowPixels(GetSdlWindow(window_), &picture.width, &picture.height);
    return picture;
  }

  // The back buffer's pixel, through the processor-side copy.
  D3DCOLOR BackBufferAt(int x, int y) {
    IDirect3DSurface9* back = nullptr;
    IDirect3DSurface9* copy = nullptr;
    EXPECT_EQ(device_->GetBackBuffer(0, 0, D3DBACKBUFFER_TYPE_MONO, &back), D3D_OK);
    EXPECT_EQ(device_->CreateOffscreenPlainSurface(kBackWidth, kBackHeight, D3DFMT_X8R8G8B8,
                                                   D3DPOOL_SYSTEMMEM, &copy, nullptr),
              D3D_OK);
    EXPECT_EQ(device_->GetRenderTargetData(back, copy), D3D_OK);
    D3DLOCKED_RECT locked{};
    EXPECT_EQ(copy->LockRect(&locked, nullptr, D3DLOCK_READONLY), D3D_OK);
    const auto* row =
        static_cast<const uint8_t*>(locked.pBits) + static_cast<size_t>(y) * locked.Pitch;
    const D3DCOLOR colour = 0xFF000000u | (reinterpret_cast<const uint32_t*>(row)[x] & 0xFFFFFF);
    copy->UnlockRect();
    copy->Release();
    back->Release();
    return colour;
  }

  HWND window_ = nullptr;
  IDirect3D9* direct3d_ = nullptr;
  IDirect3DDevice9* device_ = nullptr;
};

struct ShownCase {
  const char* name;
  D3DDEVTYPE type;
  BOOL windowed;
  uint32_t backWidth;
  uint32_t backHeight;
};

TEST_F(WindowPresent, ShowsTheBackBufferInTheWindow) {
  static const ShownCase cases[] = {
      {"driver, windowed", D3DDEVTYPE_HAL, TRUE, kBackWidth, kBackHeight},
      {"software, windowed", D3DDEVTYPE_REF, TRUE, kBackWidth, kBackHeight},
      // A square back buffer fitted to the 96 x 64 window: 64 x 64 between bars of 16.
      {"driver, full screen", D3DDEVTYPE_HAL, FALSE, 48, 48},
  };
  for (const ShownCase& c : cases) {
    SCOPED_TRACE(c.name);
    if (!ShowWindowOnDisplay(0)) GTEST_SKIP() << "no display";
    const HRESULT made = MakeDevice(c.type, c.windowed, c.backWidth, c.backHeight);
    if (made == D3DERR_NOTAVAILABLE) continue;
    ASSERT_EQ(made, D3D_OK);
    DrawHalves(static_cast<LONG>(c.backWidth), static_cast<LONG>(c.backHeight));
    ASSERT_EQ(device_->Present(nullptr, nullptr, nullptr, nullptr), D3D_OK);
    const Picture shown = ReadWindow();
    ASSERT_EQ(shown.width, kClientWidth);
    ASSERT_EQ(shown.height, kClientHeight);
    if (c.windowed) {
      // 1:1 at the upper left, the rest of the window black.
      EXPECT_TRUE(NearColour(shown.At(2, 2), kRed)) << std::hex << shown.At(2, 2);
      EXPECT_TRUE(NearColour(shown.At(kBackWidth - 3, kBackHeight / 2 - 2), kRed));
      EXPECT_TRUE(NearColour(shown.At(2, kBackHeight / 2 + 1), kBlue));
      EXPECT_TRUE(NearColour(shown.At(kBackWidth - 3, kBackHeight - 3), kBlue));
      EXPECT_TRUE(NearColour(shown.At(kBackWidth + 2, 2), kBlack));
      EXPECT_TRUE(NearColour(shown.At(2, kBackHeight + 2), kBlack));
    } else {
      EXPECT_TRUE(NearColour(shown.At(18, 2), kRed)) << std::hex << shown.At(18, 2);
      EXPECT_TRUE(NearColour(shown.At(77, 29), kRed));
      EXPECT_TRUE(NearColour(shown.At(18, 35), kBlue));
      EXPECT_TRUE(NearColour(shown.At(77, 61), kBlue));
      EXPECT_TRUE(NearColour(shown.At(13, 32), kBlack));
      EXPECT_TRUE(NearColour(shown.At(82, 32), kBlack));
    }
    CloseDevice();
  }
}

// What was drawn before a Present is still there after it: a later partial draw adds to it.
TEST_F(WindowPresent, BackBufferKeepsItsContentsAcrossPresent) {
  if (!ShowWindowOnDisplay(0)) GTEST_SKIP() << "no display";
  ASSERT_EQ(MakeDevice(D3DDEVTYPE_HAL, TRUE), D3D_OK);
  DrawHalves();
  ASSERT_EQ(device_->Present(nullptr, nullptr, nullptr, nullptr), D3D_OK);
  EXPECT_TRUE(NearColour(BackBufferAt(4, 4), kRed));
  EXPECT_TRUE(NearColour(BackBufferAt(4, kBackHeight - 4), kBlue));

  const D3DRECT corner = {0, 0, 8, 8};
  ASSERT_EQ(device_->Clear(1, &corner, D3DCLEAR_TARGET, kGreen, 1.0f, 0), D3D_OK);
  ASSERT_EQ(device_->Present(nullptr, nullptr, nullptr, nullptr), D3D_OK);
  ASSERT_EQ(device_->Present(nullptr, nullptr, nullptr, nullptr), D3D_OK);
  const Picture shown = ReadWindow();
  ASSERT_GT(shown.width, 0);
  EXPECT_TRUE(NearColour(shown.At(2, 2), kGreen));
  EXPECT_TRUE(NearColour(shown.At(20, 4), kRed));
  EXPECT_TRUE(NearColour(shown.At(20, kBackHeight - 4), kBlue));
}

// A present that waits for the vertical blank comes at most once a refresh of the display, even
// where the window system has no blank to wait for; an immediate one does not wait.
TEST_F(WindowPresent, WaitsForTheRefreshUnlessImmediate) {
  using Clock = std::chrono::steady_clock;
  static const struct {
    const char* name;
    uint32_t interval;
    bool paced;
  } cases[] = {
      {"default", D3DPRESENT_INTERVAL_DEFAULT, true},
      {"one", D3DPRESENT_INTERVAL_ONE, true},
      {"immediate", D3DPRESENT_INTERVAL_IMMEDIATE, false},
  };
  constexpr int kPresents = 13;
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    if (!ShowWindowOnDisplay(0)) GTEST_SKIP() << "no display";
    ASSERT_EQ(MakeDevice(D3DDEVTYPE_HAL, TRUE, kBackWidth, kBackHeight, c.interval), D3D_OK);
    D3DDISPLAYMODE mode{};
    ASSERT_EQ(direct3d_->GetAdapterDisplayMode(0, &mode), D3D_OK);
    ASSERT_GT(mode.RefreshRate, 0u);
    const std::chrono::duration<double> refresh(1.0 / mode.RefreshRate);
    std::vector<Clock::time_point> shown;
    for (int i = 0; i < kPresents; ++i) {
      DrawHalves();
      ASSERT_EQ(device_->Present(nullptr, nullptr, nullptr, nullptr), D3D_OK);
      shown.push_back(Clock::now());
    }
    if (c.paced) {
      // A busy machine only stretches the run; 2 % allows for where the clock is read.
      const std::chrono::duration<double> whole = shown.back() - shown.front();
      EXPECT_GE(whole.count(), 0.98 * (kPresents - 1) * refresh.count())
          << (kPresents - 1) / whole.count() << " presents a second at " << mode.RefreshRate
          << " Hz";
    } else {
      std::chrono::duration<double> shortest = refresh;
      for (size_t i = 1; i < shown.size(); ++i)
        shortest = std::min<std::chrono::duration<double>>(shortest, shown[i] - shown[i - 1]);
      EXPECT_LT(shortest.count(), refresh.count() / 2) << "an immediate present waited";
    }
    CloseDevice();
  }
}

// A window shown without its menu bar and then given it (the game's window on start) grows by the
// bar; the first frame presented after that already fills the grown window: the bar on top, the
// picture below it down to the bottom row.
TEST_F(WindowPresent, FirstPresentAfterTheBarGrowsTheWindowFillsIt) {
  static const struct {
    const char* name;
    D3DDEVTYPE type;
    bool presentedBefore;
  } cases[] = {
      {"driver, first present", D3DDEVTYPE_HAL, false},
      {"driver, presented before", D3DDEVTYPE_HAL, true},
      {"software, first present", D3DDEVTYPE_REF, false},
  };
  constexpr D3DCOLOR kBarGrey = 0xFFF0F0F0;
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    if (!ShowWindowOnDisplay(0)) GTEST_SKIP() << "no display";
    const HRESULT made = MakeDevice(c.type, TRUE, kClientWidth, kClientHeight);
    if (made == D3DERR_NOTAVAILABLE) continue;
    ASSERT_EQ(made, D3D_OK);
    if (c.presentedBefore) {
      ASSERT_EQ(device_->Clear(0, nullptr, D3DCLEAR_TARGET, kGreen, 1.0f, 0), D3D_OK);
      ASSERT_EQ(device_->Present(nullptr, nullptr, nullptr, nullptr), D3D_OK);
    }
    const HMENU bar = CreateMenu();
    AppendMenuA(bar, MF_POPUP, reinterpret_cast<UINT_PTR>(CreatePopupMenu()), "&F");
    SetMenu(window_, bar);
    SetWindowPos(window_, nullptr, 0, 0, kClientWidth, kClientHeight + kMenuBarHeight,
                 SWP_NOMOVE | SWP_NOZORDER);
    DrawHalves(kClientWidth, kClientHeight);
    ASSERT_EQ(device_->Present(nullptr, nullptr, nullptr, nullptr), D3D_OK);
    const Picture shown = ReadWindow();
    ASSERT_EQ(shown.width, kClientWidth);
    ASSERT_EQ(shown.height, kClientHeight + kMenuBarHeight);
    if (!PaintMenuBar(bar, kClientWidth).empty()) {
      EXPECT_TRUE(NearColour(shown.At(kClientWidth - 3, 2), kBarGrey))
          << std::hex << shown.At(kClientWidth - 3, 2);
      EXPECT_TRUE(NearColour(shown.At(kClientWidth - 3, kMenuBarHeight - 3), kBarGrey));
    }
    EXPECT_TRUE(NearColour(shown.At(2, kMenuBarHeight + 2), kRed))
        << std::hex << shown.At(2, kMenuBarHeight + 2);
    EXPECT_TRUE(NearColour(shown.At(2, shown.height - 1), kBlue))
        << std::hex << shown.At(2, shown.height - 1);
    EXPECT_TRUE(NearColour(shown.At(kClientWidth - 1, shown.height - 1), kBlue));
    SetMenu(window_, nullptr);
    CloseDevice();
    DestroyMenu(bar);
  }
}

// A destroyed window leaves a device that still draws and presents, off-screen.
TEST_F(WindowPresent, OutlivesItsWindow) {
  if (!ShowWindowOnDisplay(0)) GTEST_SKIP() << "no display";
  ASSERT_EQ(MakeDevice(D3DDEVTYPE_HAL, TRUE), D3D_OK);
  DestroyWindow(window_);
  window_ = nullptr;
  DrawHalves();
  EXPECT_EQ(device_->Present(nullptr, nullptr, nullptr, nullptr), D3D_OK);
  EXPECT_TRUE(NearColour(BackBufferAt(4, 4), kRed));
}

// With no window system (the program's headless run) the window has no SDL window and the device
// keeps the surfaceless context.
TEST_F(WindowPresent, WithoutDisplayDrawsWithoutSurface) {
  if (!IsHeadlessRun()) GTEST_SKIP() << "a display is present";
  EXPECT_FALSE(ShowWindowOnDisplay(0));
  EXPECT_EQ(GlContext::ForWindow(nullptr), nullptr);
  const HRESULT made = MakeDevice(D3DDEVTYPE_HAL, TRUE);
  if (made == D3DERR_NOTAVAILABLE) GTEST_SKIP() << "no GL context here";
  ASSERT_EQ(made, D3D_OK);
  DrawHalves();
  ASSERT_EQ(device_->Present(nullptr, nullptr, nullptr, nullptr), D3D_OK);
  EXPECT_NE(eglGetCurrentContext(), EGL_NO_CONTEXT);
  EXPECT_EQ(eglGetCurrentSurface(EGL_DRAW), EGL_NO_SURFACE);
  EXPECT_TRUE(NearColour(BackBufferAt(4, 4), kRed));
  EXPECT_TRUE(NearColour(BackBufferAt(4, kBackHeight - 4), kBlue));
}

// Multisampling is offered for what the GL framebuffer of the format has, never beyond 16 samples,
// and never for a format it cannot render to; without it there is always one quality level.
TEST(MultiSampleCheck, AnswersFromTheGlFramebuffer) {
  IDirect3D9* direct3d = CreateGlDirect3D();
  uint32_t levels = 99;
  if (direct3d->CheckDeviceMultiSampleType(0, D3DDEVTYPE_HAL, D3DFMT_X8R8G8B8, TRUE,
                                           D3DMULTISAMPLE_NONE, &levels) == D3DERR_NOTAVAILABLE) {
    direct3d->Release();
    GTEST_SKIP() << "no GL context here";
  }
  EXPECT_EQ(levels, 1u);
  uint32_t offered = 0;
  for (uint32_t count = 2; count <= 16; ++count) {
    const auto type = static_cast<D3DMULTISAMPLE_TYPE>(count);
    if (SUCCEEDED(direct3d->CheckDeviceMultiSampleType(0, D3DDEVTYPE_HAL, D3DFMT_X8R8G8B8, TRUE,
                                                       type, &levels))) {
      EXPECT_EQ(levels, 1u);
      ++offered;
    } else {
      EXPECT_EQ(levels, 0u);
    }
  }
  const HRESULT nonMaskable = direct3d->CheckDeviceMultiSampleType(
      0, D3DDEVTYPE_HAL, D3DFMT_X8R8G8B8, TRUE, D3DMULTISAMPLE_NONMASKABLE, &levels);
  EXPECT_EQ(SUCCEEDED(nonMaskable), offered > 0);
  if (offered > 0) {
    EXPECT_EQ(levels, offered);
  }
  const struct {
    D3DFORMAT format;
    uint32_t type;
  } refused[] = {{D3DFMT_X8R8G8B8, 17}, {D3DFMT_DXT1, 2}, {D3DFMT_UNKNOWN, 4}};
  for (const auto& c : refused) {
    EXPECT_EQ(
        direct3d->CheckDeviceMultiSampleType(0, D3DDEVTYPE_HAL, c.format, TRUE,
                                             static_cast<D3DMULTISAMPLE_TYPE>(c.type), nullptr),
        D3DERR_NOTAVAILABLE)
        << c.format << " " << c.type;
  }
  EXPECT_EQ(direct3d->CheckDeviceMultiSampleType(1, D3DDEVTYPE_HAL, D3DFMT_X8R8G8B8, TRUE,
                                                 D3DMULTISAMPLE_NONE, nullptr),
            D3DERR_INVALIDCALL);
  direct3d->Release();
}

}  // namespace
