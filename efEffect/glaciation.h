// `efEffect::CGlaciation`: the ice burst of code 68: within a quarter of a second 25 crystals shoot
// out of the target along fixed directions of a hemisphere, each with a sparkle, wind swirls turn
// on the ground, and at 0.6 s every crystal shatters into flying triangles and shards.
#pragma once

#include <array>
#include <cstdint>

#include "platform/d3dx/d3dx_math.h"
#include "scene/effects/effect.h"
#include "scene/effects/effect_resources.h"

class CEffectModel;

namespace efEffect {

inline constexpr int32_t kGlaciationCrystals = 25;

class CGlaciation : public CEffect {
 public:
  // On the never-drawn layer, of power p.
  CGlaciation(const D3DXVECTOR3& centre, float power);

  bool Update(double step) override;

  // The crystals' directions, straight up first, then rings lower and lower to the ground; one
  // table for every glaciation, made by the first.
  static const std::array<D3DXVECTOR3, kGlaciationCrystals>& Directions();

  D3DXVECTOR3 centre;
  float power;
  int32_t crystalsEmitted = 0;

 private:
  void TurnWind() const;
  void ShootCrystal(int32_t row) const;
  void Sparkle() const;

  EffectResources resources_;
};

}  // namespace efEffect

// The glaciation of power p at the point, with "ef376" and "ef051"; whether it was made.
bool CreateGlaciation(const D3DXVECTOR3& position, float power);
// The end of a crystal: it bursts into triangles and, when its shard distance is above 0, throws
// two shards that far; always reports the crystal finished.
bool ShatterCrystal(CEffectModel* crystal);
