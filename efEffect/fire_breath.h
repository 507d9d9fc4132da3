// `efEffect::CFireBreath`: a breath of flame puffs running from one point to another at 100 units
// a second, widening as it goes; and the creators of the four coloured breaths (codes 60 to 63),
// each a row of breaths 0.2 s apart.
#pragma once

#include <cstdint>

#include "platform/d3dx/d3dx_math.h"
#include "scene/effects/effect.h"

namespace efEffect {

class CFireBreath : public CEffect {
 public:
  // On the never-drawn layer, waiting `delay` seconds; it lives the distance / 100 seconds.
  CFireBreath(const D3DXVECTOR3& start, const D3DXVECTOR3& end, float power, uint32_t colour,
              double delay);

  bool Update(double step) override;

  double duration;
  D3DXVECTOR3 start;
  D3DXVECTOR3 end;
  float power;
  uint32_t colour;
};

}  // namespace efEffect

// The most breaths one call makes: a duration beyond ten seconds makes no more.
inline constexpr int32_t kMostFireBreaths = 50;
// How many breaths a row of `duration` seconds holds: one per 0.2 s, at least one, at most
// `kMostFireBreaths`; one for a duration that is not finite.
int32_t FireBreathCount(double duration);

// A row of breaths from `source` to `target` over `duration` seconds, then "ef064" and "ef063";
// whether any breath was made. Orange, blue, yellow and green.
bool CreateFireBreath60(const D3DXVECTOR3& target, double duration, const D3DXVECTOR3& source,
                        float power);
bool CreateFireBreath61(const D3DXVECTOR3& target, double duration, const D3DXVECTOR3& source,
                        float power);
bool CreateFireBreath62(const D3DXVECTOR3& target, double duration, const D3DXVECTOR3& source,
                        float power);
bool CreateFireBreath63(const D3DXVECTOR3& target, double duration, const D3DXVECTOR3& source,
                        float power);
