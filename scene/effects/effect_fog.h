// The fog block effects are drawn with: the device's fog states captured, and the fog factor of a
// depth that pre-transformed vertices carry in their specular alpha.
#pragma once

#include "services/scene_renderer.h"

// Reads the fog states into the block; whether fog is on (a state that cannot be read counts as
// off, and leaves the block as far as it was read).
bool CaptureEffectFog(EffectFog* fog);
// How much of a vertex at that depth stays unfogged, 0 to 1; 1 without a fog mode.
float FogFactor(const EffectFog& fog, float depth);
