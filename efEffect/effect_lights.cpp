// The effect light list.
#include "efEffect/effect_lights.h"

#include "media/device/d3d_application.h"
#include "scene/effects/effect_light.h"

// Holds one list for the whole program, which ApplyEffectLights walks to bring the device's light
// slots in line with it.
std::vector<EffectLight>& EffectLightList() {
  static std::vector<EffectLight> lights;
  return lights;
}

namespace {

bool Reapply(IDirect3DDevice9* device, const EffectLight& light) {
  const auto slot = static_cast<uint32_t>(light.index);
  return SUCCEEDED(device->SetLight(slot, &light.light)) &&
         SUCCEEDED(device->LightEnable(slot, TRUE));
}

}  // namespace

void ApplyEffectLights() {
  IDirect3DDevice9* device = D3DDevice();
  for (EffectLight& light : EffectLightList()) {
    if (light.index < 0) {
      uint32_t slot = 0;
      light.index = SUCCEEDED(AddEffectLight(&slot, &light.light)) ? int32_t(slot) : -1;
    } else if (device == nullptr || !Reapply(device, light)) {
      // The freed light is not given another slot in this pass; the next call takes the first
      // branch and asks for one.
      light.index = -1;
    }
  }
}
