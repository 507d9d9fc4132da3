// Capturing the device's fog states and the fog factor of a depth.
#include "scene/effects/effect_fog.h"

#include <algorithm>
#include <cmath>
#include <cstring>

#include "media/device/d3d_application.h"

namespace {

// Takes a snapshot of the device's fog setup and computes from it how much of a vertex stays
// clear. The capture reads the enable state, then which of the two mode states applies, then the
// parameters of that mode. `on` is cleared first and set last, so a failed read leaves it 0.
// `FogFactor` works from the block alone and does not look at `on`.
bool EffectFogReadState(IDirect3DDevice9* device, D3DRENDERSTATETYPE state, uint32_t* value) {
  return SUCCEEDED(device->GetRenderState(state, value));
}

// Direct3D hands float states over as raw bits in an integer, so the bits are copied, not
// converted: 0x3F800000 becomes 1.0.
bool EffectFogReadFloatState(IDirect3DDevice9* device, D3DRENDERSTATETYPE state, float* value) {
  uint32_t bits = 0;
  if (!EffectFogReadState(device, state, &bits)) return false;
  std::memcpy(value, &bits, sizeof bits);
  return true;
}

}  // namespace

bool CaptureEffectFog(EffectFog* fog) {
  fog->on = 0;
  IDirect3DDevice9* device = D3DDevice();
  uint32_t value = 0;
  if (device == nullptr || !EffectFogReadState(device, D3DRS_FOGENABLE, &value) || value == 0)
    return false;
  if (!EffectFogReadState(device, D3DRS_RANGEFOGENABLE, &value)) return false;
  // Range-based fog is computed per vertex, so its formula is in the vertex mode state.
  fog->modeState = value == 1 ? D3DRS_FOGVERTEXMODE : D3DRS_FOGTABLEMODE;
  if (!EffectFogReadState(device, static_cast<D3DRENDERSTATETYPE>(fog->modeState), &value))
    return false;
  fog->mode = static_cast<int32_t>(value);
  // Linear fog keeps its start in the field that the exponential modes use for density, so the
  // field has meaning only together with `mode`.
  if (fog->mode == D3DFOG_LINEAR) {
    if (!EffectFogReadFloatState(device, D3DRS_FOGSTART, &fog->startOrDensity) ||
        !EffectFogReadFloatState(device, D3DRS_FOGEND, &fog->end))
      return false;
  } else if (fog->mode == D3DFOG_EXP || fog->mode == D3DFOG_EXP2) {
    if (!EffectFogReadFloatState(device, D3DRS_FOGDENSITY, &fog->startOrDensity)) return false;
  }
  if (!EffectFogReadState(device, D3DRS_FOGCOLOR, &fog->colour)) return false;
  fog->on = 1;
  return true;
}

float FogFactor(const EffectFog& fog, float depth) {
  float f = 1;
  switch (fog.mode) {
    case D3DFOG_EXP: f = 1 / std::exp(fog.startOrDensity * depth); break;
    case D3DFOG_EXP2:
      f = 1 / std::exp((depth * fog.startOrDensity) * (depth * fog.startOrDensity));
      break;
    case D3DFOG_LINEAR: {
      // With start 10 and end 50, depth 20 gives (50 - 20) / 40 = 0.75; depth 0 gives 1.25, which
      // the last line holds to 1.
      const float range = fog.end - fog.startOrDensity;
      // An empty range fogs everything past its end at once instead of dividing by zero.
      f = range != 0 ? (fog.end - depth) / range : (depth < fog.end ? 1.0f : 0.0f);
      break;
    }
    default: break;
  }
  if (!(f > 0)) return 0;  // NaN counts as fully fogged
  return std::min(f, 1.0f);
}
