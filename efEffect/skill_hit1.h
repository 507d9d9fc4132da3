// `efEffect::CSkillHit1`: a one-shot burst at a point: two funnels opening toward the viewer, a
// circle, spark balls and five blades shooting out like a star, with a large facing ring for
// strong hits; and the skill hit of code 37.
#pragma once

#include <cstdint>

#include "platform/d3dx/d3dx_math.h"
#include "scene/effects/effect.h"

namespace efEffect {

class CSkillHit1 : public CEffect {
 public:
  // On the never-drawn layer; S = 7 x, and the facing ring only from x = 2.5.
  CSkillHit1(const D3DXVECTOR3& anchor, float x);

  // Spawns everything in its first update and is finished.
  bool Update(double step) override;

  D3DXVECTOR3 anchor;
  float size;
  uint32_t colour = 0xC8C83232;
  uint32_t sparkColour = 0x00C86432;

 private:
  void OpenFunnels() const;
  void ShootBlades() const;
};

}  // namespace efEffect

// Code 37; whether the burst was made.
bool CreateSkillHit1(const D3DXVECTOR3& target, float power);
