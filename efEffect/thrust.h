// `efEffect::CHitThrust2`: a piercing blow along a direction: two back cones, wave rings that start
// nearer and smaller as it goes, and four forward spikes with their rings, in fire or ice colours;
// the plain thrust (code 41) and the ice and stone thrusts (codes 43 and 44) with their shard
// bursts.
#pragma once

#include <cstdint>

#include "platform/d3dx/d3dx_math.h"
#include "scene/effects/effect.h"
#include "scene/effects/effect_resources.h"

namespace efEffect {

class CHitThrust2 : public CEffect {
 public:
  // On the never-drawn layer; `direction` is a unit vector.
  CHitThrust2(const D3DXVECTOR3& position, const D3DXVECTOR3& direction, float power, bool ice);

  // Alive until 0.35 s, or finished at once when a ring model cannot be built.
  bool Update(double step) override;

  D3DXVECTOR3 position;
  D3DXVECTOR3 direction;
  float power;
  uint32_t emitted = 0;  // forward spikes
  uint32_t ice;

 private:
  bool MakeBackCones() const;
  bool MakeWaveRing() const;
  bool MakeSpike() const;

  EffectResources resources_;
};

}  // namespace efEffect

// Codes 41, 43 and 44 at a point along the way, `facing` the angle whose (sin, 0, cos) points
// from the actor to the target; whether the thrust was made.
bool CreateHitThrust2(const D3DXVECTOR3& point, float power, float facing);
bool CreateIceThrust(const D3DXVECTOR3& point, float power, float facing);
bool CreateStoneThrust(const D3DXVECTOR3& point, float power, float facing);
