// Spawners the ice, heal, bomb and thrust effects share: a swelling cross sparkle, debris flung out
// of a point that falls back, and the animated "explo_16" explosion.
#pragma once

#include <cstdint>

#include "platform/d3dx/d3dx_math.h"

// A "cross_01" of size `size` turned by `angle` over a "circle_01" glow of a third of its alpha,
// both swelling and shrinking back over their life, over everything; whether both were made.
bool SpawnCrossSparkle(const D3DXVECTOR3& position, float size, float angle, uint32_t colour,
                       double life);
// `count` pieces of the texture flung out of a shell of 0.2 to 1 times `radius` round the point
// at about `speed`, falling back; whether any was made.
bool SpawnDebrisBurst(int32_t count, uint32_t colour, const char* texture,
                      const D3DXVECTOR3& position, float radius, float speed, float size,
                      int32_t layer, bool depthTest);
// The 16 frames of "explo_16" played once over the life and held, as a soft layer-1 copy and a
// sharper layer-3 one; its clock starts at `start`. Whether both were made.
bool SpawnExplosionSprite(const D3DXVECTOR3& position, float size, double life, double start);
