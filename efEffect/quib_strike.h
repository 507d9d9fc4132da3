// `efEffect::CQuibStrike`: the effect mesh falling 25 units onto the target, squashing once as it
// lands with smoke, rings and sounds, holding and fading; the creator of code 46.
#pragma once

#include "platform/d3dx/d3dx_math.h"
#include "scene/effects/effect.h"
#include "scene/effects/effect_x_model.h"

namespace efEffect {

class CQuibStrike : public CEffect {
 public:
  // On the never-drawn layer; loads the mesh and hides it at the top of its fall. Without the mesh
  // the strike ends at its first update.
  CQuibStrike(const D3DXVECTOR3& anchor, float power, float angle, double fallTime, double holdTime,
              double fadeTime);
  ~CQuibStrike() override;

  bool Update(double step) override;

  EffectXModel mesh;
  double fallTime, holdTime, fadeTime;
  float scale;
  float power;
  D3DXVECTOR3 anchor;
  float height = 25;
  float angle;
  float spin = 0;

 private:
  void Place(const D3DXVECTOR3& scales, float turn, const D3DXVECTOR3& point);
  // The mesh's scales at a moment: even, but wider and flatter for a while after it lands.
  D3DXVECTOR3 ScalesAt(double t) const;
  void Land() const;
};

}  // namespace efEffect

// Code 46: the strike on the target turned half a turn from `angle`; whether it was made.
bool CreateQuibStrike(const D3DXVECTOR3& target, float power, float angle);
