// `efEffect::CConcentrate`: streaks of light that gather into a point, or burst out of it, while a
// skill charges: one streak per emission interval until its life is over; and the concentrate hit
// built round it.
#pragma once

#include <cstdint>

#include "platform/d3dx/d3dx_math.h"
#include "scene/effects/effect.h"
#include "scene/effects/effect_resources.h"

namespace efEffect {

class CConcentrate : public CEffect {
 public:
  // On the never-drawn layer: it only spawns. An interval of 0 never emits.
  CConcentrate(const D3DXVECTOR3& position, float length, float width, double life,
               double interval);

  bool Update(double step) override;

  double life;
  double interval;
  D3DXVECTOR3 position;
  float length;
  float width;
  uint32_t colour = 0x786464C8;
  uint8_t gather = 0;  // 1: the streaks collapse inward; 0: they burst outward

 private:
  void EmitStreak() const;

  EffectResources resources_;
};

}  // namespace efEffect

// The concentrate hit of code 39: a hit flash, a shine, a hit burst and the streaks gathering over
// 20 explosion sprites, three explosions and the opening rings; whether the streaks were made.
bool CreateConcentrate(const D3DXVECTOR3& target, float power);
