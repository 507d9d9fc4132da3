// The launcher's values of section "main" (device, screen mode, resolution, pad) and the present
// parameters they give, with the stand-in that starts the game on the stored values until the
// launcher dialog exists.
#pragma once

#include <cstdint>
#include <vector>

#include "platform/d3d9/d3d9_types.h"

struct LaunchSettingsRecord {
  int32_t DevType = 1;
  int32_t Fullscreen = 0;
  int32_t Fullcolor = 1;
  int32_t Vsync = 0;
  int32_t PadEnable = 1;
  int32_t ScreenWidth = 1024;
  int32_t ScreenHeight = 576;
  int32_t RefreshRate = 0;
};
extern LaunchSettingsRecord LaunchSettings;

// The stored account ("UserAccount", at most 260 bytes) and whether the launcher's login succeeded;
// no login runs until the launcher exists.
extern std::vector<uint8_t> UserAccountBlob;
extern bool LoginSucceeded;

// Reads the values over their defaults.
void ReadLaunchSettings();

// The present parameters of these settings on this desktop: back buffer of the resolution, the
// desktop's format in a window and 32 or 16 bits in full screen, the refresh rate only in full
// screen, vertical sync or immediate presentation, automatic D16 depth buffer.
D3DPRESENT_PARAMETERS PresentParametersFor(const LaunchSettingsRecord& settings, const D3DDISPLAYMODE& desktop);

// What pressing the launcher's start button at once does: waits until the packs are mounted, reads
// the stored values, selects the device and fills the settings' present parameters. 1 (start), or
// 2 when no device can be selected.
int StartWithStoredSettings();
