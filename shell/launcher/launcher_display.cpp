// The launcher's display rules: mode lists, present parameters, the resolution list with the nearest
// stored mode, and the display check boxes of the settings page.
#include "shell/launcher/launcher_display.h"

#include <algorithm>
#include <cstdio>
#include <cstring>

#include "core/settings.h"
#include "core/settings_store.h"
#include "core/system_report.h"
#include "media/device/d3d_application.h"
#include "media/input/input_state.h"
#include "platform/text/sjis_text.h"
#include "platform/win32/dialog.h"
#include "shell/launcher/launch_settings.h"
#include "shell/startup.h"

// Turns the stored settings and the device's abilities into present parameters, a sorted list of
// resolutions and the state of the settings page's controls. `FillDisplaySettings` drives it: it
// picks the device, sets window or full screen, has `ApplyPresentSettings` choose the formats,
// builds the two mode lists and then fills the controls. The steps share `LaunchSettings`,
// `PresentSettings` and the globals here, so their order matters: the lists keep only modes of the
// back-buffer format already chosen. The registry is only read here; values forced by the device
// change just the running settings.
std::vector<D3DDISPLAYMODE> FullscreenModeList;
std::vector<D3DDISPLAYMODE> SelectableModeList;
uint32_t ChosenRefreshRate = 0;

namespace {

constexpr uint32_t kSupportFullColor = 1;  // full screen in X8R8G8B8
constexpr uint32_t kSupportWindowed = 2;   // windowed rendering on the desktop's format
constexpr uint32_t kCursorCapsColor = 1;   // a colour hardware cursor
constexpr uint32_t kBaseWidth = 1024;
constexpr uint32_t kBaseHeight = 576;
constexpr int kScrollBarWidth = 17;
constexpr int kLineCharWidth = 7;  // the list's font is about this wide per byte

// The value starts as the fallback, so a read that writes nothing leaves the default in place.
// Each setting read through here is a 32-bit integer.
int32_t ReadMain(const char* name, int32_t fallback) {
  int32_t value = fallback;
  RegReadValue("main", name, &value, sizeof(value));
  return value;
}

// A multisample type is kept only when it suits the back buffer and, when there is one, the depth
// buffer: a device cannot be made with one that does not.
bool MultiSampleAccepted(IDirect3D9* d3d, const D3DApplication& app,
                         const D3DPRESENT_PARAMETERS& p) {
  // Asks about the multisample type now in `p`, so the window flag and both formats must be
  // settled before the call.
  const auto accepts = [&](D3DFORMAT format) {
    return SUCCEEDED(d3d->CheckDeviceMultiSampleType(app.adapter, app.deviceType, format,
                                                     p.Windowed, p.MultiSampleType, nullptr));
  };
  if (!accepts(p.BackBufferFormat)) return false;
  return p.EnableAutoDepthStencil == FALSE || accepts(p.AutoDepthStencilFormat);
}

// The sizes are 64-bit because a mode's are unsigned and the settings' are signed. A negative
// setting stays negative and matches no mode, where a 32-bit comparison would turn it into a large
// unsigned number.
bool SameSize(const D3DDISPLAYMODE& mode, int64_t width, int64_t height) {
  return mode.Width == width && mode.Height == height;
}

bool HasSize(const std::vector<D3DDISPLAYMODE>& list, int64_t width, int64_t height) {
  return std::any_of(list.begin(), list.end(),
                     [&](const D3DDISPLAYMODE& m) { return SameSize(m, width, height); });
}

// A window without the control is passed over, which lets the launcher itself go through the same
// code as the settings page.
void CheckAndEnable(HWND window, int id, bool checked, bool enabled) {
  const HWND control = GetDlgItem(window, id);
  if (!control) return;
  CheckDlgButton(window, id, checked ? BST_CHECKED : BST_UNCHECKED);
  EnableWindow(control, enabled ? TRUE : FALSE);
}

// The full-screen size to start from: walking the list, an entry replaces the one kept while that is
// narrower (or shorter) than the settings ask and the entry is wider (taller). With no entry, the
// desktop's size and refresh rate 0.
void ChooseNearestMode(const D3DDISPLAYMODE& desktop, uint32_t* refresh) {
  // Starting from 0 x 0 lets the first entry in when the settings ask for a positive width or
  // height. Asking for 1300 x 800 from 1024 x 576, 1280 x 720 and 1920 x 1080 takes each in turn
  // and ends on 1920 x 1080, because 1280 is still below 1300. A later entry of the same size is
  // neither wider nor taller, so the first refresh rate met for a size is the one kept.
  D3DDISPLAYMODE best{0, 0, 0, D3DFMT_UNKNOWN};
  bool taken = false;
  for (const D3DDISPLAYMODE& entry : SelectableModeList) {
    const bool wider =
        best.Width < static_cast<int64_t>(LaunchSettings.ScreenWidth) && entry.Width > best.Width;
    const bool taller = best.Height < static_cast<int64_t>(LaunchSettings.ScreenHeight) &&
                        entry.Height > best.Height;
    if (!wider && !taller) continue;
    best = entry;
    taken = true;
  }
  LaunchSettings.ScreenWidth = static_cast<int32_t>(taken ? best.Width : desktop.Width);
  LaunchSettings.ScreenHeight = static_cast<int32_t>(taken ? best.Height : desktop.Height);
  *refresh = best.RefreshRate;
}

// Compares the mode's shape with 16:9, with a tolerance of 0.01 for sizes that are only nearly so.
// 1366 x 768 is off by about 0.001 and gets a blank, 1280 x 800 gives 1.6 and the tall mark, 2560
// x 1080 gives 2.37 and the wide mark.
const char* AspectMark(const D3DDISPLAYMODE& mode) {
  const float aspect =
      static_cast<float>(mode.Width) / static_cast<float>(mode.Height) - 16.0f / 9.0f;
  if (aspect > 0.01f) return SjisText("（ワイド）");
  if (aspect < -0.01f) return SjisText("（普通より縦長）");
  return " ";
}

std::string ModeLine(const D3DDISPLAYMODE& mode, bool windowed) {
  char line[160];
  if (windowed) {
    // A window size missing from the full-screen list is marked as not available in full screen,
    // so that list must be filled in window mode too.
    const char* noFull = HasSize(FullscreenModeList, mode.Width, mode.Height)
                             ? ""
                             : SjisText("（フルスクリーン不可）");
    std::snprintf(line, sizeof(line), "%d x %d %s%s", static_cast<int>(mode.Width),
                  static_cast<int>(mode.Height), noFull, AspectMark(mode));
  } else {
    std::snprintf(line, sizeof(line), "%d x %d  %dHz %s", static_cast<int>(mode.Width),
                  static_cast<int>(mode.Height), static_cast<int>(mode.RefreshRate),
                  AspectMark(mode));
  }
  return line;
}

// The index returned is also the line number in the combo box, because `FillResolutionList` adds
// the lines in list order. The refresh rate counts only in full screen; window sizes are listed
// once whatever their rate.
int FindSelectedLine(bool windowed, uint32_t refresh) {
  const D3DFORMAT format = PresentSettings.BackBufferFormat;
  for (size_t i = 0; i < SelectableModeList.size(); ++i) {
    const D3DDISPLAYMODE& m = SelectableModeList[i];
    if (!SameSize(m, LaunchSettings.ScreenWidth, LaunchSettings.ScreenHeight) || m.Format != format)
      continue;
    if (!windowed && m.RefreshRate != refresh) continue;
    return static_cast<int>(i);
  }
  return -1;
}

void TakeResolution(bool windowed, uint32_t refresh) {
  PresentSettings.BackBufferWidth = static_cast<uint32_t>(LaunchSettings.ScreenWidth);
  PresentSettings.BackBufferHeight = static_cast<uint32_t>(LaunchSettings.ScreenHeight);
  // Direct3D 9 requires a rate of 0 for a windowed device. `ChosenRefreshRate` still keeps the
  // real rate, which `ApplyPresentSettings` uses when it runs for full screen.
  PresentSettings.FullScreen_RefreshRateInHz = windowed ? 0 : refresh;
  ChosenRefreshRate = refresh;
}

// The resolution list, with the current mode selected. When no line matches, the back buffer would
// keep an older size while the canvas follows the settings: a window falls back to 1024 x 576
// (always listed), full screen takes the resolution as it stands, so that both agree.
void FillResolutionList(HWND window, bool windowed, uint32_t refresh) {
  // The list is filled again on later calls, so the old lines must go first or the indexes would
  // no longer match `SelectableModeList`.
  SendDlgItemMessageA(window, kIdResolution, CB_RESETCONTENT, 0, 0);
  int widest = 0;
  for (const D3DDISPLAYMODE& mode : SelectableModeList) {
    const std::string line = ModeLine(mode, windowed);
    SendDlgItemMessageA(window, kIdResolution, CB_ADDSTRING, 0,
                        reinterpret_cast<LPARAM>(line.c_str()));
    widest = std::max(widest, static_cast<int>(line.size()) * kLineCharWidth);
  }
  int selected = FindSelectedLine(windowed, refresh);
  if (selected < 0 && windowed) {
    LaunchSettings.ScreenWidth = kBaseWidth;
    LaunchSettings.ScreenHeight = kBaseHeight;
    // The second search succeeds because `FillDisplaySettings` makes sure that a 1024 x 576 entry
    // in the back-buffer format exists in window mode.
    selected = FindSelectedLine(windowed, refresh);
  }
  if (selected >= 0)
    SendDlgItemMessageA(window, kIdResolution, CB_SETCURSEL, static_cast<WPARAM>(selected), 0);
  TakeResolution(windowed, refresh);
  const int wanted = widest + kScrollBarWidth;
  // The drop-down is only ever widened. A longest line of 20 bytes asks for 20 * 7 + 17 = 157
  // pixels.
  if (SendDlgItemMessageA(window, kIdResolution, CB_GETDROPPEDWIDTH, 0, 0) < wanted) {
    SendDlgItemMessageA(window, kIdResolution, CB_SETDROPPEDWIDTH, static_cast<WPARAM>(wanted), 0);
  }
}

// The check boxes show the settings, and each is enabled only where the device supports it.
void SetCheckBoxes(HWND window, bool windowed, const D3DApplication& app, bool shaderSupport) {
  const bool windowSupport = (app.supportFlags & kSupportWindowed) != 0;
  const bool fullColorSupport = (app.supportFlags & kSupportFullColor) != 0;
  const bool colorCursor = (app.caps.CursorCaps & kCursorCapsColor) != 0;
  CheckAndEnable(window, kIdFullscreen, !windowed, windowSupport);
  // In a window the box is greyed and shows the desktop's depth, as the back buffer then has the
  // desktop's format. R5G6B5 counts 16 bits and leaves it clear; X8R8G8B8 counts 32 and checks it.
  CheckAndEnable(window, kIdFullcolor, FormatBits(PresentSettings.BackBufferFormat) > 16,
                 !windowed && fullColorSupport);
  CheckAndEnable(window, kIdVsync,
                 PresentSettings.PresentationInterval == D3DPRESENT_INTERVAL_DEFAULT, true);
  CheckAndEnable(window, kIdHwCursor, LaunchSettings.HWCursor != 0, colorCursor);
  CheckAndEnable(window, kIdShader, LaunchSettings.ShaderEnable != 0, shaderSupport);
  CheckAndEnable(window, kIdPad, LaunchSettings.PadEnable != 0, true);
  CheckAndEnable(window, kIdWheel, LaunchSettings.WheelEnable != 0, true);
  // Full screen shows this box checked and greyed whatever the setting says;
  // `Settings.PauseInactive` itself is left as it was.
  CheckAndEnable(window, kIdPauseInactive, Settings.PauseInactive != 0 || !windowed, windowed);
  CheckAndEnable(window, kIdMovieSkip, Settings.MovieSkip != 0, true);
  // The resolved value is written back, so after this the running setting is no longer 0 and its
  // sign alone tells whether the box is checked.
  Settings.EvrMode = ResolveEvrMode(Settings.EvrMode);
  CheckAndEnable(window, kIdNewMovie, Settings.EvrMode >= 0, true);
}

}  // namespace

// Counts the whole pixel, unused and alpha bits included, so X8R8G8B8 is 32. The sort order and
// the full-colour check box rely on it.
uint32_t FormatBits(D3DFORMAT format) {
  switch (format) {
    case D3DFMT_A8R8G8B8:
    case D3DFMT_X8R8G8B8:
    case D3DFMT_A2R10G10B10: return 32;
    case D3DFMT_R8G8B8: return 24;
    case D3DFMT_R5G6B5:
    case D3DFMT_X1R5G5B5:
    case D3DFMT_A1R5G5B5: return 16;
    default: return 0;
  }
}

int32_t ResolveEvrMode(int32_t evrMode) {
  // An explicit choice, positive or negative, passes through unchanged. Only 0 is decided by the
  // system, and a missing report counts as a system that is not Vista-class.
  if (evrMode != 0) return evrMode;
  return TheSystemReport && TheSystemReport->isVista != 0 ? 1 : -1;
}

void BuildModeList(std::vector<D3DDISPLAYMODE>& list, const D3DDISPLAYMODE& desktop,
                   bool windowFilter) {
  // Cleared before the device test, so without a Direct3D object the caller gets an empty list and
  // not the previous one.
  list.clear();
  D3DApplication* app = TheD3DApplication;
  if (!app || !app->direct3d) return;
  const BOOL savedWindowed = PresentSettings.Windowed;
  PresentSettings.Windowed = windowFilter ? TRUE : FALSE;
  for (const D3DFORMAT format : {D3DFMT_X8R8G8B8, D3DFMT_R5G6B5}) {
    const uint32_t count = app->direct3d->GetAdapterModeCount(app->adapter, format);
    for (uint32_t i = 0; i < count; ++i) {
      D3DDISPLAYMODE mode{};
      if (FAILED(app->direct3d->EnumAdapterModes(app->adapter, format, i, &mode))) continue;
      // A size must be smaller than the desktop both ways: on 1920 x 1080, 1600 x 900 stays, while
      // 1920 x 1080 itself and 1280 x 1080 are dropped.
      if (windowFilter && (mode.Width >= desktop.Width || mode.Height >= desktop.Height)) continue;
      if (mode.Width < kBaseWidth || mode.Height < kBaseHeight) continue;
      // Both formats are enumerated, but only modes in the current back-buffer format stay.
      // `ApplyPresentSettings` must therefore have run for the same window or full-screen choice.
      if (mode.Format != PresentSettings.BackBufferFormat) continue;
      // The adapter reports a size once per refresh rate; a window has no rate of its own, so the
      // first entry is enough.
      if (windowFilter && HasSize(list, mode.Width, mode.Height)) continue;
      list.push_back(mode);
    }
  }
  PresentSettings.Windowed = savedWindowed;
}

// Expects `PresentSettings.Windowed` and `LaunchSettings.Vsync` to be set by the caller; the
// colour and depth settings it reads itself. The steps build on each other: back-buffer format,
// then a depth format to match, then the multisample test on both.
void ApplyPresentSettings() {
  D3DApplication* app = TheD3DApplication;
  if (!app || !app->direct3d) return;
  IDirect3D9* d3d = app->direct3d;
  D3DPRESENT_PARAMETERS& p = PresentSettings;
  D3DDISPLAYMODE desktop{};
  d3d->GetAdapterDisplayMode(app->adapter, &desktop);

  LaunchSettings.Fullcolor = ReadMain("Fullcolor", 1);
  if ((app->supportFlags & kSupportFullColor) == 0) LaunchSettings.Fullcolor = 0;
  p.BackBufferFormat = LaunchSettings.Fullcolor != 0 ? D3DFMT_X8R8G8B8 : D3DFMT_R5G6B5;
  // The desktop's format replaces the full-colour choice in a window, but
  // `LaunchSettings.Fullcolor` keeps that choice for full screen.
  if (p.Windowed) p.BackBufferFormat = desktop.Format;

  if (p.EnableAutoDepthStencil) {
    // In full screen the display switches to the back buffer's format, so the depth format is
    // matched against that and not the desktop's.
    const D3DFORMAT adapterFormat = p.Windowed ? desktop.Format : p.BackBufferFormat;
    const auto accepts = [&](D3DFORMAT depth) {
      return SUCCEEDED(d3d->CheckDepthStencilMatch(app->adapter, app->deviceType, adapterFormat,
                                                   p.BackBufferFormat, depth));
    };
    LaunchSettings.DepthFormat = ReadMain("DepthFormat", 0);
    const auto stored = static_cast<D3DFORMAT>(LaunchSettings.DepthFormat);
    // A stored depth format wins if the device accepts it; 0 means none is stored. The built-in
    // choices go from more stencil bits to fewer, 8, 4 and then 1, so each of them leaves a
    // stencil buffer.
    if (LaunchSettings.DepthFormat != 0 && accepts(stored)) {
      p.AutoDepthStencilFormat = stored;
    } else if (accepts(D3DFMT_D24S8)) {
      p.AutoDepthStencilFormat = D3DFMT_D24S8;
    } else if (accepts(D3DFMT_D24X4S4)) {
      p.AutoDepthStencilFormat = D3DFMT_D24X4S4;
    } else {
      p.AutoDepthStencilFormat = D3DFMT_D15S1;
    }
  }

  // When called from `FillDisplaySettings` this is still the rate of an earlier selection, or 0 on
  // the first run, which is Direct3D's default rate. `TakeResolution` replaces it once the list is
  // filled.
  p.FullScreen_RefreshRateInHz = p.Windowed ? 0 : ChosenRefreshRate;
  p.PresentationInterval =
      LaunchSettings.Vsync != 0 ? D3DPRESENT_INTERVAL_DEFAULT : D3DPRESENT_INTERVAL_IMMEDIATE;
  // Direct3D 9 allows multisampling only with the discard swap effect, so any other effect turns
  // it off without asking the device.
  if (p.SwapEffect != D3DSWAPEFFECT_DISCARD || !MultiSampleAccepted(d3d, *app, p)) {
    p.MultiSampleType = D3DMULTISAMPLE_NONE;
  }
}

void FillDisplaySettings(HWND window) {
  D3DApplication* app = TheD3DApplication;
  if (!app || !app->direct3d) return;
  LaunchSettings.DevType = ReadMain("DevType", 1);
  app->SelectDevice(app->adapter, static_cast<D3DDEVTYPE>(LaunchSettings.DevType));

  LaunchSettings.Fullscreen = ReadMain("Fullscreen", 0);
  // A device that cannot render in a window forces full screen, and `SetCheckBoxes` greys the box
  // to match.
  if ((app->supportFlags & kSupportWindowed) == 0) LaunchSettings.Fullscreen = 1;
  const bool windowed = LaunchSettings.Fullscreen == 0;
  PresentSettings.Windowed = windowed ? TRUE : FALSE;

  LaunchSettings.Vsync = ReadMain("Vsync", 0);
  PresentSettings.PresentationInterval =
      LaunchSettings.Vsync != 0 ? D3DPRESENT_INTERVAL_DEFAULT : D3DPRESENT_INTERVAL_IMMEDIATE;
  LaunchSettings.HWCursor = ReadMain("HWCursor", 1);
  if ((app->caps.CursorCaps & kCursorCapsColor) == 0) LaunchSettings.HWCursor = 0;
  // The version is packed with the major number above the minor, so a plain comparison works: 3.0
  // passes and 1.4 does not.
  const bool shaderSupport = app->caps.PixelShaderVersion >= D3DPS_VERSION(2, 0);
  LaunchSettings.ShaderEnable = ReadMain("ShaderEnable", 1);
  if (LaunchSettings.ShaderEnable != 0) LaunchSettings.ShaderEnable = shaderSupport ? 1 : 0;
  LaunchSettings.PadEnable = ReadMain("PadEnable", 1);
  LaunchSettings.WheelEnable = ReadMain("WheelEnable", 1);
  orvane::input::input_settings.pad_enable = LaunchSettings.PadEnable != 0;
  orvane::input::input_settings.wheel_enable = LaunchSettings.WheelEnable != 0;

  // Needs the window flag and vsync set above, and must come before the mode lists, which are
  // filtered by the back-buffer format it chooses.
  ApplyPresentSettings();

  D3DDISPLAYMODE desktop{};
  app->direct3d->GetAdapterDisplayMode(app->adapter, &desktop);
  LaunchSettings.ScreenWidth = ReadMain("ScreenWidth", 1024);
  LaunchSettings.ScreenHeight = ReadMain("ScreenHeight", 576);
  LaunchSettings.RefreshRate = ReadMain("RefreshRate", 0);
  uint32_t refresh = static_cast<uint32_t>(LaunchSettings.RefreshRate);
  // A window runs at the desktop's rate, and full screen starts from it when no rate is stored.
  if (windowed || refresh == 0) refresh = desktop.RefreshRate;

  BuildModeList(FullscreenModeList, desktop, false);
  if (windowed) {
    BuildModeList(SelectableModeList, desktop, true);
  } else {
    SelectableModeList = FullscreenModeList;
  }

  // 1024 x 576 is added when the adapter does not report it or the desktop is too small for it to
  // pass the filter. `FillResolutionList` depends on this entry. It goes in at the end and the
  // sort below puts it in its place.
  if (windowed && !HasSize(SelectableModeList, kBaseWidth, kBaseHeight)) {
    SelectableModeList.push_back(
        {kBaseWidth, kBaseHeight, refresh, PresentSettings.BackBufferFormat});
    const bool smallDesktop = desktop.Width < kBaseWidth || desktop.Height < kBaseHeight;
    // On an 800 x 600 desktop, a stored 1280 x 720 becomes 1024 x 576 here, the one size that can
    // be listed.
    if (smallDesktop &&
        (LaunchSettings.ScreenWidth >= 1024 || LaunchSettings.ScreenHeight >= 576)) {
      LaunchSettings.ScreenWidth = kBaseWidth;
      LaunchSettings.ScreenHeight = kBaseHeight;
    }
  }
  if (!windowed) {
    // Size and rate must both match. A stored 1280 x 720 at 75 Hz with only 60 Hz listed goes to
    // `ChooseNearestMode`, which may change the size as well as `refresh`.
    const bool stored = std::any_of(
        SelectableModeList.begin(), SelectableModeList.end(), [&](const D3DDISPLAYMODE& m) {
          return SameSize(m, LaunchSettings.ScreenWidth, LaunchSettings.ScreenHeight) &&
                 m.RefreshRate == refresh;
        });
    if (!stored) ChooseNearestMode(desktop, &refresh);
  }

  // Sorted before the combo box is filled, since the selected line is found by its position.
  // `FullscreenModeList` keeps the adapter's order.
  std::stable_sort(SelectableModeList.begin(), SelectableModeList.end(),
                   [](const D3DDISPLAYMODE& a, const D3DDISPLAYMODE& b) {
                     const uint32_t bitsA = FormatBits(a.Format), bitsB = FormatBits(b.Format);
                     if (bitsA != bitsB) return bitsA < bitsB;
                     if (a.Width != b.Width) return a.Width < b.Width;
                     if (a.Height != b.Height) return a.Height < b.Height;
                     return a.RefreshRate < b.RefreshRate;
                   });
  FillResolutionList(window, windowed, refresh);
  // Stored only now, because `ChooseNearestMode` may have replaced the rate read from the
  // settings.
  LaunchSettings.RefreshRate = static_cast<int32_t>(refresh);

  LaunchSettings.FieldReduce = ReadMain("FieldReduce", 0);
  LaunchSettings.CharReduce = ReadMain("CharReduce", 0);
  // Comes last so that the boxes show the values after the device's limits were applied.
  SetCheckBoxes(window, windowed, *app, shaderSupport);
}
