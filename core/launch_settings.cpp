// The launcher's running values and their reader.
#include "core/launch_settings.h"

#include <algorithm>

#include "core/settings_store.h"

LaunchSettingsRecord LaunchSettings;

namespace {
void ReadDword(const char* name, int32_t* value) {
  // The size is that of the int32_t pointed to, 4 bytes, not of the pointer.
  RegReadValue("main", name, value, sizeof(*value));
}
}  // namespace

void ReadLaunchSettings() {
  // The shared record is reset and then filled in place, so a value that is not stored ends up at
  // its default instead of keeping what an earlier read left.
  LaunchSettings = LaunchSettingsRecord{};
  ReadDword("DevType", &LaunchSettings.DevType);
  ReadDword("Fullscreen", &LaunchSettings.Fullscreen);
  ReadDword("Fullcolor", &LaunchSettings.Fullcolor);
  ReadDword("Vsync", &LaunchSettings.Vsync);
  ReadDword("HWCursor", &LaunchSettings.HWCursor);
  ReadDword("ShaderEnable", &LaunchSettings.ShaderEnable);
  ReadDword("PadEnable", &LaunchSettings.PadEnable);
  ReadDword("WheelEnable", &LaunchSettings.WheelEnable);
  ReadDword("ScreenWidth", &LaunchSettings.ScreenWidth);
  ReadDword("ScreenHeight", &LaunchSettings.ScreenHeight);
  ReadDword("RefreshRate", &LaunchSettings.RefreshRate);
  ReadDword("DepthFormat", &LaunchSettings.DepthFormat);
  ReadDword("FieldReduce", &LaunchSettings.FieldReduce);
  ReadDword("CharReduce", &LaunchSettings.CharReduce);
  ReadDword("DrawMode", &LaunchSettings.DrawMode);
}

// The clamp also keeps the shift count valid, since a negative count or one of 32 and more is
// undefined: -1 gives 1, 1 gives 2, 5 gives 4.
uint32_t FieldReductionDivisor(int32_t fieldReduce) { return 1u << std::clamp(fieldReduce, 0, 2); }
