// The launcher's stored values and the present parameters made from them; the launcher dialog
// itself takes this place once it exists.
#include "shell/launch_settings.h"

#include "media/d3d_application.h"
#include "platform/win32/time.h"
#include "shell/core/pack.h"
#include "shell/core/settings_store.h"

// Holds the launcher's values and turns them into Direct3D present parameters.
// `StartWithStoredSettings` waits for the packs, reads the stored values into `LaunchSettings`,
// selects the device and then replaces the shared `PresentSettings`. The read comes first because
// both the device type and the parameters depend on it.
LaunchSettingsRecord LaunchSettings;
std::vector<uint8_t> UserAccountBlob;
bool LoginSucceeded = false;

namespace {
// The result of the read is ignored, so a failed read is not reported.
void ReadDword(const char* name, int32_t* value) { RegReadValue("main", name, value, sizeof(*value)); }
}  // namespace

void ReadLaunchSettings() {
  ReadDword("DevType", &LaunchSettings.DevType);
  ReadDword("Fullscreen", &LaunchSettings.Fullscreen);
  ReadDword("Fullcolor", &LaunchSettings.Fullcolor);
  ReadDword("Vsync", &LaunchSettings.Vsync);
  ReadDword("PadEnable", &LaunchSettings.PadEnable);
  ReadDword("ScreenWidth", &LaunchSettings.ScreenWidth);
  ReadDword("ScreenHeight", &LaunchSettings.ScreenHeight);
  ReadDword("RefreshRate", &LaunchSettings.RefreshRate);
}

D3DPRESENT_PARAMETERS PresentParametersFor(const LaunchSettingsRecord& settings, const D3DDISPLAYMODE& desktop) {
  D3DPRESENT_PARAMETERS p = DefaultPresentSettings();
  p.BackBufferWidth = static_cast<uint32_t>(settings.ScreenWidth);
  p.BackBufferHeight = static_cast<uint32_t>(settings.ScreenHeight);
  p.Windowed = settings.Fullscreen == 0 ? TRUE : FALSE;
  if (p.Windowed) {
    p.BackBufferFormat = desktop.Format;
    // Direct3D 9 requires a zero refresh rate in a window.
    p.FullScreen_RefreshRateInHz = 0;
  } else {
    p.BackBufferFormat = settings.Fullcolor != 0 ? D3DFMT_X8R8G8B8 : D3DFMT_R5G6B5;
    // A stored rate of 0 takes the desktop's: 0 on a 60 Hz desktop gives 60, while 75 stays 75.
    p.FullScreen_RefreshRateInHz =
        settings.RefreshRate != 0 ? static_cast<uint32_t>(settings.RefreshRate) : desktop.RefreshRate;
  }
  p.PresentationInterval = settings.Vsync != 0 ? D3DPRESENT_INTERVAL_ONE : D3DPRESENT_INTERVAL_IMMEDIATE;
  return p;
}

int StartWithStoredSettings() {
  while (!ArePacksMounted()) Sleep(10);
  ReadLaunchSettings();
  D3DApplication& app = *TheD3DApplication;
  if (FAILED(app.SelectDevice(app.adapter, static_cast<D3DDEVTYPE>(LaunchSettings.DevType)))) return 2;
  D3DDISPLAYMODE desktop{};
  if (FAILED(app.direct3d->GetAdapterDisplayMode(app.adapter, &desktop))) return 2;
  // The assignment below replaces the whole structure, so the window handle is saved first and put
  // back after it.
  const HWND window = PresentSettings.hDeviceWindow;
  PresentSettings = PresentParametersFor(LaunchSettings, desktop);
  PresentSettings.hDeviceWindow = window;
  return 1;
}
