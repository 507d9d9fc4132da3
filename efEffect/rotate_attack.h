// `efEffect::CRotateAttack`: two cones spinning against each other round a point under a rotate
// hit, with a hit flash every 0.1 s; its creator (code 19) opens with rings and sounds. Other
// spinning skills reuse both.
#pragma once

#include <cstdint>

#include "platform/d3dx/d3dx_math.h"
#include "scene/effects/effect.h"

class CEffectModel;

namespace efEffect {

class CRotateAttack : public CEffect {
 public:
  // On the never-drawn layer; the cones live the whole duration, the task 0.3 s less.
  CRotateAttack(float radius, float power, uint32_t flashColour, uint32_t coneColour,
                uint32_t hitColour, double duration, const D3DXVECTOR3& anchor);

  bool Update(double step) override;

  double duration;
  D3DXVECTOR3 anchor;
  float radius;
  uint32_t flashColour;
};

}  // namespace efEffect

// A cone of 12 segments narrowing upward, clear at its foot, turning from 0 to `spin` radians over
// its life, scaled (h, v, h); null when it could not be built.
CEffectModel* SpawnSpinCone(float spin, double life, uint32_t colour, const D3DXVECTOR3& point,
                            float h, float v);
// Code 19; whether the rotate attack was made.
bool CreateRotateAttack(const D3DXVECTOR3& target, float power);
