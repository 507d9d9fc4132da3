// The ice spike.
#include "efEffect/ice_spike.h"

#include <numbers>

#include "core/random.h"
#include "efEffect/effect_spawners.h"
#include "scene/effects/billboard_after_image.h"
#include "scene/effects/effect_model.h"

RingModelBuilder IceSpike(int32_t layer, double life, const D3DXVECTOR3& at,
                          const D3DXVECTOR3& axis, float width, float length, TweenCurveFn grow) {
  // Takes one draw whichever way it falls: an odd number gives four sides, an even one three.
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

void ShatterSpike(CEffectModel* spike, const char* texture) {
  D3DXMATRIX world;
  // The pieces start from the spike's present orientation and UV rectangle, so both are worked out
  // before the model is broken.
  spike->ComputeOrientation(&world);
  const D3DXMATRIX uv = UVTransform(spike->uvRect);
  spike->model.Shatter(texture, 13.0f, spike->layer, &world, &uv, 1.0);
}

void ThrowCrystalStreak(const D3DXVECTOR3& from, const CrystalStreak& streak, bool lift) {
  D3DXVECTOR3 to = from + streak.direction * streak.reach;
  // With reach 5 and direction (1, 0, 0) the streak ends 5 out and 5 up.
  if (lift) to.y += streak.reach;
  // The alpha lies between 80 and 179. The base colour's top byte is zero, so the OR below sets it
  // exactly.
  const uint32_t alpha = 80 + NextRandom() % 100;
  CBBAfter* made = SpawnCrossAfter(0x006464C8 | alpha << 24, from, to, streak.half, streak.life);
  if (made != nullptr) made->afterImageLifetime = streak.life / 3;
}
