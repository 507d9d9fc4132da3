// The fog block effects are drawn with: the device's fog states captured, and the fog factor of a
// depth that pre-transformed vertices carry in their specular alpha.
#pragma once

#include <cstdint>

#include "platform/d3d9/d3d9.h"

struct EffectFog {
  int32_t on = 0;
  int32_t modeState = 0;  // the render state the mode was read from
  int32_t mode = D3DFOG_NONE;
  float startOrDensity = 0;  // LINEAR: start; EXP and EXP2: density
  float end = 0;             // LINEAR only
  D3DCOLOR colour = 0;
};

// Reads the fog states into the block; whether fog is on (a state that cannot be read counts as
// off, and leaves the block as far as it was read).
bool CaptureEffectFog(EffectFog* fog);
// How much of a vertex at that depth stays unfogged, 0 to 1; 1 without a fog mode.
float FogFactor(const EffectFog& fog, float depth);
