// The launcher's values of section "main" (device, screen mode, resolution, switches) as the program
// runs with them: the launcher and the settings pages write them, the device, the virtual screen and
// the script host read them.
#pragma once

#include <cstdint>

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

// Reads the values over their defaults.
void ReadLaunchSettings();

// The divisor of field, scene and effect picture sizes for a "FieldReduce" value: 2 to its power,
// the value read as the launcher offers it, 0 normal size, 1 half, 2 quarter (below 0 as 0, above 2
// as 2).
uint32_t FieldReductionDivisor(int32_t fieldReduce);
