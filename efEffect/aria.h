// `efEffect::CAria`: the casting circle before the bomb skills: circle pulses from 0.4 s on every
// 0.2 s while at least 0.1 s of it is left, and spark lines drawn into its centre every 0.03 s.
#pragma once

#include <cstdint>

#include "platform/d3dx/d3dx_math.h"
#include "scene/effects/effect.h"
#include "scene/effects/effect_resources.h"

namespace efEffect {

class CAria : public CEffect {
 public:
  // On the never-drawn layer, centred on the point moved 1 back in z, 0.75 of the size; plays
  // "ef805".
  CAria(const D3DXVECTOR3& point, float size, uint32_t colourA, uint32_t colourB, uint32_t colourC,
        double duration);

  bool Update(double step) override;

  double duration;
  D3DXVECTOR3 centre;
  float size;
  uint32_t colourA, colourB, colourC;

 private:
  void Pulse() const;
  void DrawSparkLines() const;

  EffectResources resources_;
};

}  // namespace efEffect
