// The rotate attack.
#include "efEffect/rotate_attack.h"

#include <numbers>

#include "efEffect/band_rings.h"
#include "efEffect/effect_task.h"
#include "efEffect/effect_timing.h"
#include "efEffect/effect_values.h"
#include "efEffect/hit_parts.h"
#include "efEffect/prelude_rings.h"
#include "efEffect/rotate_hit.h"
#include "scene/effects/effect_sound.h"
#include "scene/effects/effect_table.h"

namespace {}  // namespace

namespace efEffect {

// Runs a spinning attack as one undrawn task that starts the visible parts and then adds flashes.
// The constructor makes two cones that turn opposite ways and starts the rotate hit, so these run
// by themselves afterwards; the update only counts flash ticks and decides when the task ends. The
// creator puts prelude rings before it and sounds after it. The cone colour and hit colour are
// passed straight on, so only the flash colour is kept.
CRotateAttack::CRotateAttack(float radius, float power, uint32_t flashColour, uint32_t coneColour,
                             uint32_t hitColour, double duration, const D3DXVECTOR3& anchor)
    : CEffect(kNeverDrawnLayer),
      duration(duration),
      anchor(anchor),
      radius(radius),
      flashColour(flashColour) {
  // An angle in radians despite the name, two full turns a second: a duration of 1.3 s gives about
  // 16.3 radians, or 2.6 turns.
  const auto turns = static_cast<float>(4 * std::numbers::pi_v<float> * duration);
  SpawnSpinCone(turns, duration, coneColour, anchor, radius, 1.5f * radius);
  SpawnSpinCone(-turns, duration, coneColour, anchor, 1.5f * radius, radius);
  StartTask<CRotateHit>(anchor, power, hitColour, duration - 0.3);
}

bool CRotateAttack::Update(double step) {
  // A step longer than 0.1 s makes several flashes in the same frame, so the number does not
  // depend on the frame rate.
  const int32_t flashes = ticks_crossed(localTime, step, 0.1);
  for (int32_t i = 0; i < flashes; ++i)
    CreateHitFlash(anchor, radius / 50, 1.5f * radius, flashColour, 0.8f, 0);
  return localTime < duration - 0.3;
}

}  // namespace efEffect

CEffectModel* SpawnSpinCone(float spin, double life, uint32_t colour, const D3DXVECTOR3& point,
                            float h, float v) {
  return BandRingAt(3, life,
                    {.segments = 12,
                     .top = 1,
                     .bottom = 0.1f,
                     .repeat = 3,
                     .colour = colour,
                     .alphaScale = 1,
                     .turn = spin},
                    0)
      .at(point)
      .scale(h, v, h)
      .scale_to(h, v, h, t_lerp)
      .fade(0.1f, 0.9f)
      .spawn();
}

bool CreateRotateAttack(const D3DXVECTOR3& target, float power) {
  if (!UsablePower(power)) return false;
  SpawnPreludePrimitives(
      target, {.ringSize = 2 * power, .ringColour = 0x64C86432, .glowSize = 4 * power}, nullptr);
  // The radius is a third of the power, but the hit gets the full power. With power 3 the cones
  // are 3 and 4.5 thirds of it, that is 1 and 1.5 in scale, and the task and its hit stop at 1.0 s
  // while the cones last 1.3 s.
  const bool made = StartTask<efEffect::CRotateAttack>(power / 3, power, 0xC8C83232u, 0xC8C84132u,
                                                       0xC8C83232u, 1.3, target) != nullptr;
  PlaySoundEffect(0, 100, "ef060");
  PlaySoundEffect(0, 100, "ef073");
  PlaySoundEffect(0, 100, "ef704");
  PlaySoundEffect(0, 100, "ef810");
  PlaySoundEffect(0.3, 100, "ef810");
  PlaySoundEffect(0.6, 100, "ef810");
  PlaySoundEffect(0, 100, "ef933");
  return made;
}
