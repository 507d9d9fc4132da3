// `efEffect::CShearHit`: a one-shot flash of the "recite_0" glyphs with red sparks; and the shear
// hit of code 38 with its ring, explosions, streaks and hit flash around it.
#pragma once

#include "platform/d3dx/d3dx_math.h"
#include "scene/effects/effect.h"

namespace efEffect {

class CShearHit : public CEffect {
 public:
  // On the never-drawn layer; plays its sounds.
  CShearHit(const D3DXVECTOR3& anchor, float size);

  // Spawns the glyphs and sparks in its first update and is finished.
  bool Update(double step) override;

  D3DXVECTOR3 anchor;
  float size;
};

}  // namespace efEffect

// Code 38; whether the glyph flash was made.
bool CreateShearHit(const D3DXVECTOR3& target, float power);
