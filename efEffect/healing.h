// `efEffect::CHealing`: hit points restored to a unit: pale crosses rising in two opposite spirals,
// a burst of crosses at the top and, for the stronger variants, a flash and an afterglow of star
// sparkles; the variants as one table.
#pragma once

#include <cstdint>

#include "platform/d3dx/d3dx_math.h"
#include "scene/effects/effect.h"
#include "scene/effects/effect_resources.h"

namespace efEffect {

// Cross scale, afterglow ticks and flash size (a factor on the spiral radius; 0 no flash).
struct HealingLook {
  float crossScale;
  int32_t afterglowTicks;
  float flashFactor;
};
// Variant 2 .. 6 the stronger looks, any other the plain one.
HealingLook HealingVariant(int32_t variant);

class CHealing : public CEffect {
 public:
  // On the never-drawn layer, holding "cross_00", "cross_01" and "circle_01"; "ef071".
  CHealing(const D3DXVECTOR3& position, float radius, float height, float crossScale,
           int32_t afterglowTicks, float flashSize);

  void SetPosition(const float* point) override;
  // The intensity: the crosses' alpha scales with it, and 0 ends the effect at its next update.
  void SetAlpha(int32_t intensity) override;
  bool Update(double step) override;

  EffectResources resources;
  D3DXVECTOR3 position;
  float radius;
  float height;
  float crossScale;
  uint32_t colour = 0x006464C8;
  int32_t intensity = 200;
  bool sound = true;
  double afterglowTime = 0;
  int32_t afterglowTicks;
  int32_t afterglowTicksDone = 0;
  float flashSize;

 private:
  void Spiral(double t, double step) const;
  void Burst() const;
  void SpawnCross(const D3DXVECTOR3& at) const;
  void SpawnBurstCross(const D3DXVECTOR3& at) const;
  // The crosses' alpha: a random level of the intensity, twinkling over the life.
  float CrossAlpha() const;
  // True when the last afterglow tick ended the effect.
  bool Afterglow(double step);
};

}  // namespace efEffect

// The healing at the point with that spiral radius and height; null when not made.
efEffect::CHealing* StartHealing(const D3DXVECTOR3& point, float radius, float height,
                                 float crossScale, int32_t afterglowTicks, float flashSize);
efEffect::CHealing* StartHealingVariant(const D3DXVECTOR3& point, float radius, float height,
                                        int32_t variant);
