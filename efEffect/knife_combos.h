// The knife skills: code 35, a whirling wind blade followed by a knife burst
// (`efEffect::CKnifeSkill04`); code 36, a flurry of sixteen knife hits; and code 40, a rotate blow
// with rising sparks and flames.
#pragma once

#include "platform/d3dx/d3dx_math.h"
#include "scene/effects/effect.h"

namespace efEffect {

class CKnifeSkill04 : public CEffect {
 public:
  // On the never-drawn layer, `delay` seconds late; plays "se907".
  CKnifeSkill04(const D3DXVECTOR3& position, float power, double delay);

  // Once the delay is over: the burst's rings, flash, streaks and sparks; then finished.
  bool Update(double step) override;

  D3DXVECTOR3 position;
  float power;
};

}  // namespace efEffect

// Code 35 at the point of power x facing `facing`; whether the burst was made.
bool CreateWindBlade(const D3DXVECTOR3& point, float x, float facing);
// Code 36; whether every knife streak was made.
bool CreateKnifeHit(const D3DXVECTOR3& point, float x);
// Code 40; whether the rotate blow was made.
bool CreateRotateBlowBall(const D3DXVECTOR3& point, float x);
