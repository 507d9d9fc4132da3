// `efEffect::CKnifeSkill`: three thin slash streaks 0.04 s apart that widen into flat streaks and
// thin away; the knife skill (code 32), the knife burst of sparks, rings and a long slash, and the
// knife skill with rings (code 33) that opens it.
#pragma once

#include <cstdint>

#include "efEffect/effect_timing.h"
#include "platform/d3dx/d3dx_math.h"
#include "scene/effects/effect.h"

namespace efEffect {

class CKnifeSkill : public CEffect {
 public:
  // On the never-drawn layer; streaks `length` long turned by `angle`, `factor` times as thick as
  // a twentieth of their length.
  CKnifeSkill(const D3DXVECTOR3& anchor, float length, float angle, float factor);

  // A streak every 0.04 s; finished with the third.
  bool Update(double step) override;

  D3DXVECTOR3 anchor;
  float length;
  uint32_t colour = 0x786464C8;
  float angle;
  float factor;
  Emitter streaks{.period = 0.04, .offset = 0.04, .limit = 3};
};

}  // namespace efEffect

// Code 32; whether the slash was made.
bool CreateKnifeSkill(const D3DXVECTOR3& target, float power);
// The ball flash, three "circle_30" rings, 24 streaks, 32 sparks and a slash of `length` at
// `angle`; whether the slash was made.
bool CreateKnifeSkillBurst(const D3DXVECTOR3& target, float a, float length, float angle);
// The ball flash, three "circle_30" rings, 24 streaks and 32 sparks of the burst without its slash;
// whether its rings, flash and streaks were made.
bool SpawnKnifeBurstParts(const D3DXVECTOR3& target, float a);
// Three "circle_11" and two "circle_04" rings with the burst's sounds; whether all rings were made.
bool SpawnKnifeSkillRings(const D3DXVECTOR3& target, float power);
// Code 33; whether the slash was made.
bool CreateKnifeSkillRings(const D3DXVECTOR3& target, float power);
