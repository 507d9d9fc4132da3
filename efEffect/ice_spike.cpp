// The ice spike.
#include "efEffect/ice_spike.h"

#include <numbers>

#include "core/random.h"

RingModelBuilder IceSpike(int32_t layer, double life, const D3DXVECTOR3& at,
                          const D3DXVECTOR3& axis, float width, float length, TweenCurveFn grow) {
  const uint32_t sides = (NextRandom() & 1) != 0 ? 4 : 3;
  RingModelBuilder spike(layer, life);
  spike.band(sides, 2, 0, std::numbers::pi_v<float>)
      .texture("ice_00")
      .at(at)
      .scale(width, 0, width)
      .row_colours(0x006464C8, 0x006464C8)
      .uv(0, 0, 2, 3)
      .fade_alpha_rows(255, -240, t_lerp)
      .axis(axis, true)
      .scale_to(width, length, width, grow);
  return spike;
}
