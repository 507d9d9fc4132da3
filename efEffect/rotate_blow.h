// `efEffect::CRotateBlow`: a whirlwind round a point: two rings turning against each other, flat
// ring models and smoke, wind swirls rising for the whole blow and spiral sparks for its first
// half; and the rotate blow of code 34.
#pragma once

#include <cstdint>

#include "platform/d3dx/d3dx_math.h"
#include "scene/effects/effect.h"

namespace efEffect {

class CRotateBlow : public CEffect {
 public:
  // On the never-drawn layer; variant 0 is red, 1 blue. Lives `duration` less 0.3 s.
  CRotateBlow(const D3DXVECTOR3& anchor, float radius, float power, uint8_t variant,
              double duration);

  bool Update(double step) override;

  double duration;
  D3DXVECTOR3 anchor;
  float radius;
  float power;
  uint32_t colour;
  uint8_t variant;

 private:
  void RaiseWind(double moment) const;
  void ThrowSpark() const;
};

}  // namespace efEffect

// Code 34; whether the blow was made.
bool CreateRotateBlow(const D3DXVECTOR3& target, float power);
