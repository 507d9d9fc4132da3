// The launcher's values of section "main" (device, screen mode, resolution, switches) as the program
// runs with them, and the login state that the launcher leaves to the rest of the program.
#pragma once

#include <cstdint>

#include "platform/d3d9/d3d9_types.h"

struct LaunchSettingsRecord {
  int32_t DevType = 1;
  int32_t Fullscreen = 0;
  int32_t Fullcolor = 1;
  int32_t Vsync = 0;
  int32_t HWCursor = 1;
  int32_t ShaderEnable = 1;
  int32_t PadEnable = 1;
  int32_t WheelEnable = 1;
  int32_t ScreenWidth = 1024;
  int32_t ScreenHeight = 576;
  int32_t RefreshRate = 0;
  int32_t DepthFormat = 0;  // a depth format number; 0 chooses one
  int32_t FieldReduce = 0;
  int32_t CharReduce = 0;
  int32_t DrawMode = 0;
};
extern LaunchSettingsRecord LaunchSettings;

// Set by a login test whose reply code is 100, cleared when the account is edited. Main thread only:
// the test's worker hands its result over (see launcher_login.h).
extern bool LoginSucceeded;

// Reads the values over their defaults.
void ReadLaunchSettings();

// The present parameters of these settings on this desktop: back buffer of the resolution, the
// desktop's format in a window and 32 or 16 bits in full screen, the refresh rate only in full
// screen, vertical sync or immediate presentation, automatic D16 depth buffer.
D3DPRESENT_PARAMETERS PresentParametersFor(const LaunchSettingsRecord& settings, const D3DDISPLAYMODE& desktop);

// The launcher's start without its dialog: waits until the packs are mounted and fills the present
// parameters from the stored values. 1, or 2 when there is no 3D object.
int StartWithStoredSettings();
