// The skill hit burst.
#include "efEffect/skill_hit1.h"

#include <numbers>

#include "core/random.h"
#include "efEffect/billboard_builder.h"
#include "efEffect/effect_spawners.h"
#include "efEffect/effect_task.h"
#include "efEffect/effect_values.h"
#include "efEffect/hit_parts.h"
#include "efEffect/ring_model_builder.h"
#include "efEffect/thrown_sparks.h"
#include "scene/effects/effect_capture.h"
#include "scene/effects/effect_sound.h"
#include "scene/effects/effect_table.h"

namespace {

constexpr int32_t kSkillHit1EffectLayer = 3;

}  // namespace

namespace efEffect {

CSkillHit1::CSkillHit1(const D3DXVECTOR3& anchor, float x)
    : CEffect(kNeverDrawnLayer), anchor(anchor), size(7 * x) {
  // The creator passes 0.15 of the power as x, so the ring needs a power of about 16.7. At power
  // 20, x is 3 and the ring's size 90.
  if (x >= 2.5f) SpawnRingModelFacing(anchor, 30 * x, 0xA06464C8, 0xC8C86432, 1, 0.7);
}

bool CSkillHit1::Update(double) {
  OpenFunnels();
  BillboardBuilder(kSkillHit1EffectLayer, 0.25)
      .at(anchor)
      .colour(colour)
      .texture("circle_18")
      .depth_test(false)
      .grow_to(0.6f * size, 0.6f * size, t_sqrt2)
      .fade(0.2f, 0.65f)
      .spawn();
  for (int32_t i = 0; i < 10; ++i) {
    // The half size and the life are drawn anew for each ball, so the ten do not look or end
    // alike: a random value of 0.5 gives a half size of 0.4.
    const float half = 0.3f + 0.2f * RandomFloatClosed();
    SpawnSparkBall(anchor, size, half, sparkColour, false, 0.4 + 0.1 * RandomDouble01());
  }
  ShootBlades();
  return false;
}

// Both open toward the viewer, turning slowly against each other.
void CSkillHit1::OpenFunnels() const {
  // Both rows have the same red and differ only in alpha: 0xC8C83232 starts at 200 in the first
  // row and is 0 in the last. The middle scale stays 0 while the other two grow from 0.3 of the
  // size to all of it, so the rings widen without gaining height.
  for (const float rate : {-std::numbers::pi_v<float> / 10, std::numbers::pi_v<float> / 10})
    RingModelBuilder(kSkillHit1EffectLayer, 0.25)
        .ring(16, 1, 0.3f)
        .texture("effect06")
        .at(anchor)
        .scale(0.3f * size, 0, 0.3f * size)
        .angle(2 * std::numbers::pi_v<float> * RandomFloatClosed())
        .row_colours(colour, colour & 0x00FFFFFF)
        .fade_alpha_rows(int32_t(colour >> 24), 0, t_lerp)
        .uv(0, 0, 5, 0.75f)
        .axis(g_effectView.forward, true)
        .depth_test(false)
        .scale_to(size, 0, size, t_sqrt)
        .spin(rate, t_lerp)
        .fade(0.2f, 0.6f)
        .spawn();
}

void CSkillHit1::ShootBlades() const {
  // One random turn is shared by all the blades, which keeps them 72 degrees apart: from a base of
  // 0 they point to 0, 72, 144, 216 and 288 degrees.
  const float base = 2 * std::numbers::pi_v<float> * RandomFloatClosed();
  // Only the length follows the effect's size, from 0 to 1.1 of it; the width stays 0.3 for a hit
  // of any power. The OR forces full alpha, turning 0xC8C83232 into 0xFFC83232.
  for (int32_t i = 0; i < 5; ++i)
    BillboardBuilder(kSkillHit1EffectLayer, 0.3)
        .at(anchor)
        .size(0.3f, 0)
        .pivot(0, 0.8f)
        .angle(base + float(i) * 2 * std::numbers::pi_v<float> / 5)
        .colour(colour | 0xFF000000)
        .texture("ball_05")
        .depth_test(false)
        .grow_to(0.3f, 1.1f * size, t_pow2)
        .pivot_to(0, 1.2f, t_pow2)
        .fade(0, 0.7f)
        .spawn();
}

}  // namespace efEffect

bool CreateSkillHit1(const D3DXVECTOR3& target, float power) {
  if (!UsablePower(power)) return false;
  CreateHitFlash(target, 0.2f, power, 0xC8C86432, 1, 0);
  // Kept in a variable because the sounds below play whether or not the burst was made.
  const bool made = StartTask<efEffect::CSkillHit1>(target, 0.15f * power) != nullptr;
  PlaySoundEffect(0, 100, "ef044");
  PlaySoundEffect(0, 100, "ef073");
  return made;
}
