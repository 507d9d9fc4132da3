// The knife skills.
#include "efEffect/knife_skill.h"

#include <cmath>

#include "efEffect/billboard_builder.h"
#include "efEffect/effect_spawners.h"
#include "efEffect/effect_task.h"
#include "efEffect/effect_values.h"
#include "efEffect/hit_parts.h"
#include "efEffect/prelude_rings.h"
#include "efEffect/thrown_sparks.h"
#include "scene/effects/billboard.h"
#include "scene/effects/effect_sound.h"
#include "scene/effects/effect_table.h"

namespace efEffect {

CKnifeSkill::CKnifeSkill(const D3DXVECTOR3& anchor, float length, float angle, float factor)
    : CEffect(kNeverDrawnLayer), anchor(anchor), length(length), angle(angle), factor(factor) {}

bool CKnifeSkill::Update(double step) {
  // The emitter runs this once for each streak due in the step, so a long step can release more
  // than one. The value it passes is ignored, and every streak starts at the beginning of its own
  // life.
  streaks.step(localTime, step, [this](double) {
    BillboardBuilder(3, 0.2)
        .at(anchor)
        .size(0, length / 20 * factor)
        .angle(angle)
        .colour(colour)
        .texture("ball_03")
        .depth_test(false)
        .grow_to(length, 0, t_lerp)
        .fade(0.1f, 0.7f)
        .spawn();
  });
  return !streaks.exhausted();
}

}  // namespace efEffect

bool CreateKnifeSkill(const D3DXVECTOR3& target, float power) {
  if (!UsablePower(power)) return false;
  // Everything below is sized from this reduced value: power 5 gives x = 4, rings of 8 and a slash
  // 30 long.
  const float x = 0.8f * power;
  for (const double delay : {0.0, 0.05})
    Delayed(SpawnGrowBillboardSqrt(target, "circle_11", 2 * x, 0x646464C8, 0.4), delay);
  SpawnHitFlashPair(target, 2 * x, 0xA06464C8, 0);
  CreateHitFlash(target, 0.1f, x, 0xC8C86432, 1, 0);
  const bool made = StartTask<efEffect::CKnifeSkill>(target, 7.5f * x, -0.1f, 1.0f) != nullptr;
  PlaySoundEffect(0, 100, "se908");
  return made;
}

bool SpawnKnifeBurstParts(const D3DXVECTOR3& target, float a) {
  // Failures are gathered without stopping, so the later parts are still spawned. The sparks at
  // the end do not count towards the result.
  bool made = CreateBallFlash(target, a);
  for (int32_t i = 0; i < 3; ++i)
    made &= Delayed(SpawnGrowBillboardSqrt(target, "circle_30", 1.6f * a, 0x64C86496, 0.3),
                    0.05 * i) != nullptr;
  made &= SpawnHitBurst(24, target, 1.4f * a, 0x646464C8, 1, 1.2f, 0);
  SpawnBurstSparks(target, a);
  return made;
}

bool CreateKnifeSkillBurst(const D3DXVECTOR3& target, float a, float length, float angle) {
  // All three values are checked before anything is spawned, so a refused call leaves no half-made
  // burst behind.
  if (!UsablePower(a) || !UsablePower(length) || !std::isfinite(angle)) return false;
  SpawnKnifeBurstParts(target, a);
  return StartTask<efEffect::CKnifeSkill>(target, length, angle, 1.0f) != nullptr;
}

bool SpawnKnifeSkillRings(const D3DXVECTOR3& target, float power) {
  // Both ring groups start at once and differ in spacing: the first opens at 0, 0.05 and 0.1 s,
  // the second at 0 and 0.08 s.
  bool made = true;
  for (int32_t i = 0; i < 3; ++i)
    made &= Delayed(SpawnGrowBillboardSqrt(target, "circle_11", 2.2f * power, 0x50644BC8, 0.4),
                    0.05 * i) != nullptr;
  for (int32_t i = 0; i < 2; ++i)
    made &= Delayed(SpawnGrowBillboardSqrt(target, "circle_04", 2.6f * power, 0x50FFFFFF, 0.4),
                    0.08 * i) != nullptr;
  for (const char* sound : {"se909", "ef933", "ef044", "ef703"}) PlaySoundEffect(0, 100, sound);
  return made;
}

bool CreateKnifeSkillRings(const D3DXVECTOR3& target, float power) {
  if (!UsablePower(power)) return false;
  // The rings' result is dropped, since the function reports only on the slash started by the
  // burst.
  SpawnKnifeSkillRings(target, power);
  // A quarter turn and a tenth past it.
  return CreateKnifeSkillBurst(target, power, 7.5f * power, -1.6707964f);
}
