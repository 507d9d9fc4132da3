// The ice spike.
#include "efEffect/ice_spike.h"

#include <cmath>
#include <numbers>

#include "core/random.h"
#include "efEffect/effect_spawners.h"
#include "scene/effects/billboard_after_image.h"
#include "scene/effects/effect_model.h"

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

D3DXVECTOR3 RandomAnglesDirection() {
  const float azimuth = 2 * std::numbers::pi_v<float> * RandomFloat();
  const float elevation = 2 * std::numbers::pi_v<float> * RandomFloat();
  return {std::cos(azimuth) * std::cos(elevation), std::sin(elevation),
          std::sin(azimuth) * std::cos(elevation)};
}

void ShatterSpike(CEffectModel* spike, const char* texture) {
  D3DXMATRIX world;
  spike->ComputeOrientation(&world);
  const D3DXMATRIX uv = UVTransform(spike->uvRect);
  spike->model.Shatter(texture, 13.0f, spike->layer, &world, &uv, 1.0);
}

void ThrowCrystalStreak(const D3DXVECTOR3& from, float distance, bool lift) {
  const D3DXVECTOR3 r = RandomAnglesDirection();
  const float reach = (0.7f + 0.6f * RandomFloatClosed()) * distance;
  D3DXVECTOR3 to = from + r * reach;
  if (lift) to.y += reach;
  const float half = 0.6f + 0.6f * RandomFloatClosed();
  const double life = 0.7 + 0.4 * RandomFloatClosed();
  const uint32_t alpha = 80 + NextRandom() % 100;
  CBBAfter* streak = SpawnCrossAfter(0x006464C8 | alpha << 24, from, to, half, life);
  if (streak != nullptr) streak->afterImageLifetime = life / 3;
}
