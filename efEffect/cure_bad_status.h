// `efEffect::CCureBadStatus`: crosses and balls rising and turning out of a unit whose ailment was
// cured, each leaving after-images; it makes a pair every 1/42.5 s and ends at 7/17 s.
#pragma once

#include <cstdint>

#include "platform/d3dx/d3dx_math.h"
#include "scene/effects/effect.h"
#include "scene/effects/effect_resources.h"

namespace efEffect {

class CCureBadStatus : public CEffect {
 public:
  // On the never-drawn layer, holding "ball_03" and "cross_00"; "ef109".
  CCureBadStatus(const D3DXVECTOR3& anchor, float strength, uint32_t colour);

  bool Update(double step) override;

  EffectResources resources;
  D3DXVECTOR3 anchor;
  float strength;
  uint32_t colour;

 private:
  void Pair() const;
  void Piece(const char* texture, float half, double life) const;
};

}  // namespace efEffect

// The task, null when not made.
efEffect::CCureBadStatus* StartCureBadStatus(const D3DXVECTOR3& point, float strength,
                                             uint32_t colour);
