// `efEffect::CRotateHit`: two bands turning against each other round a point, with wind swirls
// every 0.025 s while it lasts; and the turning rings and the "wind_00" swirl other spinning
// effects share.
#pragma once

#include <cstdint>

#include "platform/d3dx/d3dx_math.h"
#include "scene/effects/effect.h"

class CPrimitive;

namespace efEffect {

class CRotateHit : public CEffect {
 public:
  // On the never-drawn layer; the two bands at once.
  CRotateHit(const D3DXVECTOR3& position, float size, uint32_t colour, double duration);

  bool Update(double step) override;

  D3DXVECTOR3 position;
  float size;
  uint32_t colour;
  double duration;
};

}  // namespace efEffect

// Two "effect01" rings round the point turning against each other at 0.3 pi a second, spreading
// from nothing to `reach` at a height of 0.15 `size`, opaque at their top row; whether both were
// made.
bool SpawnRotateRings(const D3DXVECTOR3& position, float size, float reach, uint32_t colour);
// A "wind_00" quad on layer 3 growing from half size `from` to `to` by x^2: turned onto `axis`
// when one is given, else lying flat.
CPrimitive* SpawnWindSwirl(const D3DXVECTOR3& position, float from, float to, float angle,
                           uint32_t colour, const D3DXVECTOR3* axis, double life);
