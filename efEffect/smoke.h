// `efEffect::CSmoke`: a smoke column whose puffs start on a circle that spreads from the start
// spread to the end spread over 0.6 s, swell, drift out, are pulled back in and rise; and the
// creators of the smoke column (code 56) and of two smoke puffs (code 55).
#pragma once

#include <cstdint>

#include "platform/d3dx/d3dx_math.h"
#include "scene/effects/effect.h"
#include "scene/effects/effect_resources.h"

namespace efEffect {

class CSmoke : public CEffect {
 public:
  // On the never-drawn layer: it only spawns, one puff per interval, until 0.6 s.
  CSmoke(const D3DXVECTOR3& position, float sizeFactor, float startSpread, float endSpread,
         uint32_t colour, double interval);

  bool Update(double step) override;

  D3DXVECTOR3 position;
  float sizeFactor;
  double interval;
  float startSpread;
  float endSpread;
  uint32_t colour;
  uint32_t alpha;  // the colour's alpha byte
  uint8_t drifts = 0;
  D3DXVECTOR3 drift{0, 0, 0};  // added to every puff's speed while `drifts` is set

 private:
  EffectResources resources_;
};

}  // namespace efEffect

// A smoke column raised by a quarter of the power, spreading to the power, that shows only the
// last 0.2 s of its emission; whether it was made.
bool CreateSmoke(const D3DXVECTOR3& position, float power);
// A smoke puff raised by a quarter of the power and a smaller one beside it; whether any was made.
bool CreateSmokePuff(const D3DXVECTOR3& position, float power);
