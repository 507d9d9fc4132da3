// The lightning of codes 69, 72 and 31: `efEffect::CThunderAttack` strikes a point twice and five
// points round it once each, after a warning ring when it waits; the thunder strike shoots thirty
// running bolts out of a point round a spinning ball of sparks.
#pragma once

#include <cstdint>

#include "platform/d3dx/d3dx_math.h"
#include "scene/effects/effect.h"

namespace efEffect {

class CThunderAttack : public CEffect {
 public:
  // On the never-drawn layer; with a delay above 0 a warning ring lies on the point until the
  // strikes, which come when the delay is over.
  CThunderAttack(const D3DXVECTOR3& position, float power, double delay);

  bool Update(double step) override;

  D3DXVECTOR3 position;
  float power;
  float radius;  // 4 p
  uint32_t count = 5;

 private:
  void Strike(const D3DXVECTOR3& at) const;
};

}  // namespace efEffect

// The thunder attack of power / 5 at the target after `delay` seconds; whether it was made. A power
// or delay that is not finite makes none.
bool CreateThunderAttack(const D3DXVECTOR3& target, float power, double delay);
// The thunder strike of power x at the point; whether its ball was made.
bool CreateThunderStrike(const D3DXVECTOR3& point, float power);
