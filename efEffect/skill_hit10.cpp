// The funnel effects.
#include "efEffect/skill_hit10.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "core/random.h"
#include "efEffect/billboard_builder.h"
#include "efEffect/effect_spawners.h"
#include "efEffect/effect_task.h"
#include "efEffect/effect_values.h"
#include "efEffect/ground_burst.h"
#include "efEffect/thrown_sparks.h"
#include "scene/effects/billboard_shapes.h"
#include "scene/effects/effect_model.h"
#include "scene/effects/effect_sound.h"
#include "scene/effects/effect_table.h"

namespace {

constexpr int32_t kSkillHit10EffectLayer = 3;
constexpr float kSkillHit10TwoPi = 2 * std::numbers::pi_v<float>;
// The first two have no alpha and get one where they are used; the circle colour carries its own
// in the top byte.
constexpr uint32_t kSky = 0x87CDEB, kEmber = 0xC85032, kCircleColour = 0x64C89664;
const D3DXVECTOR3 kSkillHit10Up(0, 1, 0);

// A funnel of 16 segments in "effect06" about the axis, its rows tinted from `tint` to white.
RingModelBuilder Funnel(double life, float first, float last, uint32_t tint, uint32_t alphaFirst,
                        uint32_t alphaLast, const D3DXVECTOR3& axis) {
  // Only the shared look is set here. The caller still has to place, scale and spawn the builder
  // it gets back.
  RingModelBuilder funnel(kSkillHit10EffectLayer, life);
  funnel.ring(16, first, last)
      .texture("effect06")
      .row_colours(Argb(alphaFirst, tint), Argb(alphaLast, 0xFFFFFF))
      .fade_colour_rows(t_lerp)
      .axis(axis, true);
  return funnel;
}

}  // namespace

namespace efEffect {

CSkillHit10::CSkillHit10(const D3DXVECTOR3& axis, const D3DXVECTOR3& anchor, float x)
    : CEffect(kNeverDrawnLayer), anchor(anchor), axis(axis), size(12 * x), base(x) {
  // The opposite senses turn the two funnels against each other, each by its own random share of
  // 45 degrees.
  for (const float sense : {1.0f, -1.0f})
    Funnel(0.42, 1.4f, 0.1f, 0xC83232, 100, 50, axis)
        .at(anchor + axis * 0.8f)
        .scale(0, -2, 0)
        .uv(0, 0, 4, 1)
        .scale_to(size, -2, size, t_sqrt)
        .turn_to(sense * std::numbers::pi_v<float> / 4 * RandomFloatClosed(), t_lerp)
        .fade(0.3f, 0.4f)
        .spawn();
  for (const char* sound : {"se910", "se911", "ef060", "ef073", "ef704"})
    PlaySoundEffect(0, 100, sound);
}

float CSkillHit10::Progress(double moment) {
  // The clamp keeps progress at 1 or below when a step runs past the end; without it the square
  // roots of 1 - l would be taken of negative numbers. A moment of 0.07 s gives 0.2.
  return static_cast<float>(std::min(moment, 0.35) / 0.35);
}

D3DXVECTOR3 CSkillHit10::EmissionPoint(float progress) const {
  // The top is at 0.9 of the size, not all of it: for x = 1 the size is 12 and the points climb
  // from 0 to 10.8 along the axis.
  return anchor + axis * (0.9f * size * progress);
}

bool CSkillHit10::Update(double step) {
  // The emitters hand each callback a moment e, and positions are worked out from that and not
  // from localTime, so several emissions within one long step can be spread along the column.
  funnels.step(localTime, step, [this](double e) { EmitFunnel(e); });
  winds.step(localTime, step, [this](double e) { EmitWind(e); });
  // Stops before the other streams, since a cylinder lives 0.29 s and would outlast the column
  // further. The moment is ignored because cylinders start at the anchor, not at the climbing
  // point.
  if (localTime < 0.3) cylinders.step(localTime, step, [this](double) { EmitCylinder(); });
  sparks.step(localTime, step, [this](double e) { EmitSparks(e); });
  // The same 0.35 s as in Progress: the column reaches its top just as the effect ends. Change
  // both together.
  return localTime < 0.35;
}

void CSkillHit10::EmitFunnel(double moment) const {
  const float l = Progress(moment);
  const D3DXVECTOR3 at = EmissionPoint(l);
  // Funnels get narrower towards the top, slowly at first: at progress 0.75 the reach is still
  // half the size, and at 1 it is 0.
  const float reach = std::sqrt(1 - l) * size;
  Funnel(0.37, 1.0f, 0.4f, 0x1E91FF, 100, 150, axis)
      .at(at)
      .scale(0, -1, 0)
      .angle(kSkillHit10TwoPi * RandomFloatClosed())
      .uv(0, 0, 6, 1)
      .scale_to(reach, -1, reach, t_sqrt)
      .fade(0.35f, 0.4f)
      .spawn();
  // As the size is 12 times the base, 7.2 times the base is 0.6 of the size, so the circle stays
  // at 0.6 of its funnel's reach at every height.
  const float ring = std::sqrt(1 - l) * 7.2f * base;
  BillboardBuilder(kSkillHit10EffectLayer, 0.37)
      .at(at - axis * (0.2f * base))
      .colour(0xC83232C8)
      .texture("circle_11")
      .grow_to(ring, ring, t_sqrt)
      .fade(0.35f, 0.4f)
      .spawn_primitive(axis, true);
}

void CSkillHit10::EmitWind(double moment) const {
  const float l = Progress(moment);
  // Life shrinks with height as the funnels do: at progress 0.75 it is half of what the same
  // random value gives at the foot.
  const double life = std::sqrt(1 - l) * (0.3 + 0.7 * RandomDouble01());
  const float angle = kSkillHit10TwoPi * RandomFloatClosed();
  // The remainder is below 50, so alpha stays below 150 and fits its byte.
  const uint32_t alpha = 100 + NextRandom() % 50;
  BillboardBuilder(kSkillHit10EffectLayer, life)
      .at(EmissionPoint(l))
      .angle(angle)
      .colour(Argb(alpha, 0xC83232))
      .texture("wind_00")
      .grow_to(0.75f * size, 0.75f * size, t_sqrt)
      .fade(0.2f, 0.45f)
      .spawn_primitive(axis, true);
}

void CSkillHit10::EmitCylinder() const {
  // Starts as a flat ring and ends with no width at twice the size in height, so it closes while
  // it shoots up.
  RisingCylinder(0.29, kSky, kEmber)
      .at(anchor)
      .scale(0.35f * size, 0, 0.35f * size)
      .angle(kSkillHit10TwoPi * RandomFloatClosed())
      .axis(axis, true)
      .scale_to(0, 2 * size, 0, t_sqrt)
      .spawn();
  SpawnCylinderRing(anchor, axis, 0.4f * size, kCircleColour, 0.29);
}

void CSkillHit10::EmitSparks(double moment) const {
  // Worked out once, so the eight balls of one emission burst from a single point.
  const D3DXVECTOR3 at = EmissionPoint(Progress(moment));
  for (int32_t i = 0; i < 8; ++i) {
    const float half = 0.25f + 0.1f * RandomFloatClosed();
    SpawnSparkBall(at, 0.5f * size, half, 0xFFC86432, true, 0.2 + 0.15 * RandomDouble01());
  }
}

}  // namespace efEffect

bool CreateCircleModelEffect(const D3DXVECTOR3& target, float power) {
  if (!UsablePower(power)) return false;
  bool made = false;
  for (int32_t i = 0; i < 3; ++i) {
    // The reverse of the column's cylinders: tall and without width at first, then sinking to an
    // eighth of its height while it opens. The three follow each other at 0, 0.05 and 0.1 s. The
    // |= evaluates its right side even when made is already true, so no spawn is skipped.
    made |= Delayed(RisingCylinder(0.4, kSky, kEmber)
                        .at(target)
                        .scale(0, 1.6f * power, 0)
                        .angle(kSkillHit10TwoPi * RandomFloatClosed())
                        .axis(kSkillHit10Up, true)
                        .scale_to(0.4f * power, 0.2f * power, 0.4f * power, t_lerp)
                        .spawn(),
                    0.05 * i) != nullptr;
    made |= Delayed(SpawnCylinderRing(target, kSkillHit10Up, 0.5f * power, kCircleColour, 0.29),
                    0.05 * i) != nullptr;
  }
  made |=
      SpawnGroundBurst(target, 1.5f * power, 0.0625f * power, 0.5f * power, 0x78F0F0F0, 0.012, 0.2);
  for (const char* sound : {"se910", "ef060", "ef073"}) PlaySoundEffect(0, 100, sound);
  return made;
}

bool CreateSkillHit10(const D3DXVECTOR3& target, float power) {
  if (!UsablePower(power)) return false;
  // Two equal circles, the second 0.08 s behind the first; they do not count towards the result.
  for (const double delay : {0.0, 0.08})
    Delayed(SpawnGrowPrimitiveSqrt(target, "circle_04", 2 * power, 0x64FFFFFF, nullptr, 0.4),
            delay);
  // A power of 10 gives x = 1 and so a size of 12.
  return StartTask<efEffect::CSkillHit10>(kSkillHit10Up, target, 0.1f * power) != nullptr;
}
