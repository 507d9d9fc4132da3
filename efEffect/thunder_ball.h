// `CThunderBall`: a centre that keeps shooting short volts, reaching further as time goes on, and
// flickering sparks, one volt every 0.015 s until it has shot 35 a second of its duration.
#pragma once

#include <cstdint>

#include "efEffect/effect_timing.h"
#include "platform/d3dx/d3dx_math.h"
#include "scene/effects/effect.h"

class CThunderBall : public CEffect {
 public:
  // On layer 16: it only spawns.
  CThunderBall(const D3DXVECTOR3& centre, float radius, float boltWidth, bool blue,
               double duration);

  bool Update(double step) override;

  double duration;
  D3DXVECTOR3 centre;
  float radius;
  float boltWidth;
  float scale;  // radius / 18
  int32_t boltsShot = 0;
  int32_t sparksOn = 1;
  uint8_t blue;

 private:
  void ShootBolt(double moment);
  void ThrowSpark() const;

  Emitter bolts_;
};
