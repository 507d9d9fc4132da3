// The shader checks, the sampler filters of the filter settings and the file-name part of a path.
#include "media/device/device_helpers.h"

#include <algorithm>

#include "core/canvas.h"
#include "core/launch_settings.h"
#include "core/settings.h"
#include "media/device/d3d_application.h"

namespace {
bool ShadersOn() { return LaunchSettings.ShaderEnable != 0; }
}  // namespace

bool UsableVertexShader20() {
  // The pointer is tested before caps is read through it, so a call before the application record
  // exists answers false. The version macros put the major number above the minor one, so a plain
  // comparison works: 3.0 passes, 1.1 does not.
  if (!ShadersOn() || TheD3DApplication == nullptr) return false;
  return TheD3DApplication->caps.VertexShaderVersion >= D3DVS_VERSION(2, 0);
}

bool UsablePixelShader20() {
  if (!ShadersOn() || TheD3DApplication == nullptr) return false;
  return TheD3DApplication->caps.PixelShaderVersion >= D3DPS_VERSION(2, 0);
}

// Leaves every stage untouched when there is no device. The mip filter and addressing modes are
// not set here and keep their earlier values.
void SetSamplerFilters(int32_t minSetting, uint32_t lastStage, int32_t magSetting) {
  if (TheD3DApplication == nullptr || TheD3DApplication->device == nullptr) return;
  IDirect3DDevice9* device = TheD3DApplication->device;
  uint32_t minAnisotropy = 1;
  uint32_t magAnisotropy = 1;
  const uint32_t minFilter = FilterFromSetting(minSetting, &minAnisotropy);
  const uint32_t magFilter = FilterFromSetting(magSetting, &magAnisotropy);
  // A sampler has one maximum anisotropy for both of its filters, so the larger request wins: 4
  // for minification and 16 for magnification give 16.
  const uint32_t anisotropy = std::max(minAnisotropy, magAnisotropy);
  for (uint32_t stage = 0; stage <= lastStage; ++stage) {
    device->SetSamplerState(stage, D3DSAMP_MINFILTER, minFilter);
    device->SetSamplerState(stage, D3DSAMP_MAGFILTER, magFilter);
    device->SetSamplerState(stage, D3DSAMP_MAXANISOTROPY, anisotropy);
  }
}

void SetTextureTimesDiffuse() {
  IDirect3DDevice9* device = D3DDevice();
  if (device == nullptr) return;
  // Modulate multiplies the two arguments per channel: a texel of 0.5 under a vertex value of 0.5
  // gives 0.25, and opaque white vertices leave the texture unchanged.
  device->SetTextureStageState(0, D3DTSS_COLOROP, D3DTOP_MODULATE);
  device->SetTextureStageState(0, D3DTSS_COLORARG1, D3DTA_TEXTURE);
  device->SetTextureStageState(0, D3DTSS_COLORARG2, D3DTA_DIFFUSE);
  device->SetTextureStageState(0, D3DTSS_ALPHAOP, D3DTOP_MODULATE);
  device->SetTextureStageState(0, D3DTSS_ALPHAARG1, D3DTA_TEXTURE);
  device->SetTextureStageState(0, D3DTSS_ALPHAARG2, D3DTA_DIFFUSE);
}

void SetCanvasTextureStage() {
  IDirect3DDevice9* device = D3DDevice();
  if (device == nullptr) return;
  // At a scale of exactly 1 no interpolation is needed; any other scale, larger or smaller,
  // samples linearly.
  const uint32_t filter = CanvasScale == 1.0 ? D3DTEXF_POINT : D3DTEXF_LINEAR;
  device->SetSamplerState(0, D3DSAMP_MINFILTER, filter);
  device->SetSamplerState(0, D3DSAMP_MAGFILTER, filter);
  // With wrapped addressing, linear sampling at a quad's border would blend in texels from the
  // opposite edge of the texture.
  device->SetSamplerState(0, D3DSAMP_ADDRESSU, D3DTADDRESS_CLAMP);
  device->SetSamplerState(0, D3DSAMP_ADDRESSV, D3DTADDRESS_CLAMP);
  SetTextureTimesDiffuse();
}
