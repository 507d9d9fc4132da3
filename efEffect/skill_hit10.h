// The funnel effects: three cylinders opening into flat discs with rings and smoke (code 17), and
// `efEffect::CSkillHit10`, a column of funnels, wind and sparks rising along an axis from the
// target (code 18; its constructor also serves other sword hits).
#pragma once

#include "efEffect/effect_timing.h"
#include "platform/d3dx/d3dx_math.h"
#include "scene/effects/effect.h"

namespace efEffect {

class CSkillHit10 : public CEffect {
 public:
  // On the never-drawn layer; two funnels at once. The column is 12 x high.
  CSkillHit10(const D3DXVECTOR3& axis, const D3DXVECTOR3& anchor, float x);

  // Four streams while the column rises; alive until 0.35 s.
  bool Update(double step) override;

  D3DXVECTOR3 anchor;
  D3DXVECTOR3 axis;
  float size;  // S = 12 x
  float base;  // x
  Emitter funnels{.period = 0.08, .offset = 0.08};
  Emitter winds{.period = 0.015, .offset = 0.01};
  Emitter cylinders{.period = 0.08, .offset = 0.08};
  Emitter sparks{.period = 0.045, .offset = 0.08};

 private:
  // The column's progress 0..1 at a moment, and where it emits then.
  static float Progress(double moment);
  D3DXVECTOR3 EmissionPoint(float progress) const;
  void EmitFunnel(double moment) const;
  void EmitWind(double moment) const;
  void EmitCylinder() const;
  void EmitSparks(double moment) const;
};

}  // namespace efEffect

// Code 17; whether anything was made.
bool CreateCircleModelEffect(const D3DXVECTOR3& target, float power);
// Code 18; whether the column was made.
bool CreateSkillHit10(const D3DXVECTOR3& target, float power);
