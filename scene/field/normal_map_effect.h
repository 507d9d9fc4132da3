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

// The effect of that path, shared when already loaded, else loaded; the load's result.
HRESULT LoadNormalMapEffect(NormalMapEffect* holder, const char* path);
