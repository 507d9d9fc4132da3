// `NormalMapEffect`: the holder of the material effect "NormalMap", its technique choice and the
// parameters the field materials draw with.
#pragma once

#include <cstdint>

#include "platform/d3d9/d3d9.h"

class D3DEffect;
class D3DTexture;

struct NormalMapEffect {
  NormalMapEffect() = default;
  // The effect's reference is given back.
  ~NormalMapEffect();
  NormalMapEffect(const NormalMapEffect&) = delete;
  NormalMapEffect& operator=(const NormalMapEffect&) = delete;

  D3DEffect* effect = nullptr;
  int32_t technique = 2;
};

// The effect pointer emptied without a release: the device's wholesale release took it.
void ForgetResources(NormalMapEffect& holder);
// The effect of that path, shared when already loaded, else loaded; the load's result.
HRESULT LoadNormalMapEffect(NormalMapEffect* holder, const char* path);
// Selects the numbered technique by name (0 "DefaultMap" to 7 "WaterUnderMap", others
// "DefaultMap") and begins the effect and its pass 0.
HRESULT BeginNormalMapTechnique(NormalMapEffect* holder, int32_t technique);
// The device's transforms, lights (in object space, their kind carried in range, falloff, theta and
// phi), material, ambient, fog and texture transforms, and the textures, as the effect's parameters.
HRESULT SetNormalMapParameters(NormalMapEffect* holder, D3DTexture* texture, D3DTexture* normalMap,
                               D3DTexture* reflection, D3DTexture* underWater, float waterWave,
                               float underWave, float heightScale);
// Ends the pass and, under the graphics lock, the effect (clearing the active marker).
HRESULT EndNormalMapTechnique(NormalMapEffect* holder);
