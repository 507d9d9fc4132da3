// The present parameters a record of the launcher's values gives, and the start without the dialog.
#include "shell/launcher/launch_settings.h"

#include "core/pack.h"
#include "media/device/d3d_application.h"
#include "platform/win32/time.h"
#include "shell/launcher/launcher_display.h"

D3DPRESENT_PARAMETERS PresentParametersFor(const LaunchSettingsRecord& settings,
                                           const D3DDISPLAYMODE& desktop) {
  D3DPRESENT_PARAMETERS p = DefaultPresentSettings();
  p.BackBufferWidth = static_cast<uint32_t>(settings.ScreenWidth);
  p.BackBufferHeight = static_cast<uint32_t>(settings.ScreenHeight);
  p.Windowed = settings.Fullscreen == 0 ? TRUE : FALSE;
  if (p.Windowed) {
    p.BackBufferFormat = desktop.Format;
    p.FullScreen_RefreshRateInHz = 0;
  } else {
    p.BackBufferFormat = settings.Fullcolor != 0 ? D3DFMT_X8R8G8B8 : D3DFMT_R5G6B5;
    p.FullScreen_RefreshRateInHz = settings.RefreshRate != 0
                                       ? static_cast<uint32_t>(settings.RefreshRate)
                                       : desktop.RefreshRate;
  }
  p.PresentationInterval =
      settings.Vsync != 0 ? D3DPRESENT_INTERVAL_DEFAULT : D3DPRESENT_INTERVAL_IMMEDIATE;
  return p;
}

int StartWithStoredSettings() {
  while (!ArePacksMounted()) Sleep(10);
  if (!TheD3DApplication || !TheD3DApplication->direct3d) return 2;
  FillDisplaySettings(nullptr);
  return 1;
}
