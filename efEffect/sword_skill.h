// `efEffect::CSwordSkill`: three sweeps in front of the actor toward the target with sparks rising
// along the way and, for the long form, three lightning bolts arching over it; the creators of the
// short form (code 22) and the long one (codes 23 and 24).
#pragma once

#include <cstdint>

#include "efEffect/effect_timing.h"
#include "platform/d3dx/d3dx_math.h"
#include "scene/effects/effect.h"

namespace efEffect {

class CSwordSkill : public CEffect {
 public:
  // On the never-drawn layer; facing `angle` (radians about up) from the anchor.
  CSwordSkill(const D3DXVECTOR3& anchor, float power, float reach, float angle, bool lightning);

  bool Update(double step) override;

  D3DXVECTOR3 anchor;
  float power;
  float reach;
  float angle;
  uint8_t lightning;
  Emitter sweeps{.period = 0.1, .offset = 0.1, .limit = 3};

 private:
  D3DXVECTOR3 direction() const;
  void Sweep() const;
  void RaiseSpark() const;
  void StrikeLightning() const;
};

}  // namespace efEffect

// Codes 22 and 23/24: the sweep from the actor's point toward `angle`, short without lightning or
// long with it; whether the task was made.
bool CreateSwordSkillShort(const D3DXVECTOR3& point, float power, float angle);
bool CreateSwordSkill(const D3DXVECTOR3& point, float power, float angle);
