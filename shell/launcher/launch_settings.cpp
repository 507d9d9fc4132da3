// The launcher's start without its dialog.
#include "shell/launcher/launch_settings.h"

#include "core/pack.h"
#include "media/device/d3d_application.h"
#include "platform/win32/time.h"
#include "shell/launcher/launcher_display.h"

// Blocks in 10 ms sleeps until the packs are mounted, then fills the display settings with no
// dialog.
int StartWithStoredSettings() {
  while (!ArePacksMounted()) Sleep(10);
  if (!TheD3DApplication || !TheD3DApplication->direct3d) return 2;
  FillDisplaySettings(nullptr);
  return 1;
}
