// The gathering streaks.
#include "efEffect/concentrate.h"

#include <numbers>

#include "core/random.h"
#include "efEffect/billboard_builder.h"
#include "efEffect/burst_spawners.h"
#include "efEffect/effect_spawners.h"
#include "efEffect/effect_task.h"
#include "efEffect/effect_timing.h"
#include "efEffect/effect_values.h"
#include "efEffect/explode.h"
#include "efEffect/hit_parts.h"
#include "efEffect/prelude_rings.h"
#include "scene/effects/effect_sound.h"
#include "scene/effects/effect_table.h"

namespace efEffect {

// Emits randomly shaped streaks round a fixed point at a steady interval, and builds a larger hit
// around that emitter. The constructor registers the two ball textures that EmitStreak later picks
// between, and Update spawns one streak per tick crossed until the life has passed.
// CreateConcentrate starts the emitter together with flashes, explosions, rings and sounds, and
// reports only whether the emitter itself was made.
CConcentrate::CConcentrate(const D3DXVECTOR3& position, float length, float width, double life,
                           double interval)
    : CEffect(kNeverDrawnLayer),
      life(life),
      interval(interval),
      position(position),
      length(length),
      width(width) {
  resources_.AddTexture("ball_03");
  resources_.AddTexture("ball_05");
}

bool CConcentrate::Update(double step) {
  const int32_t n = ticks_crossed(localTime, step, interval);
  for (int32_t i = 0; i < n; ++i) EmitStreak();
  // The test follows the emission, so the update that finds the life over still emits its ticks.
  return life > localTime;
}

void CConcentrate::EmitStreak() const {
  const double streakLife = 0.5 + 0.4 * RandomFloat();
  const float angle = RandomFloat() * 2 * std::numbers::pi_v<float>;
  const float pivotY = 1.1f + 0.7f * RandomFloat();
  // Scales the alpha by 200 to 254 over 255: the default 0x78, or 120, becomes 94 to 119.
  // Multiplying before dividing keeps the integer result from dropping to 0.
  const uint32_t alpha = (colour >> 24) * (200 + NextRandom() % 55) / 255;
  const float w = (0.5f + 0.5f * RandomFloat()) * width;
  BillboardBuilder streak(3, streakLife);
  streak.at(position)
      .pivot(0, pivotY)
      .angle(angle)
      .colour((colour & 0x00FFFFFF) | alpha << 24)
      .depth_test(false);
  // Gathering starts a streak at full size and shrinks its height to 0; otherwise it starts at
  // height 0 and grows. CreateConcentrate leaves `gather` at 0, so its streaks take the second
  // branch.
  if (gather != 0) {
    const float h = (0.5f + 0.5f * RandomFloatClosed()) * length;
    streak.size(w, h).texture((NextRandom() & 1) != 0 ? "ball_05" : "ball_03");
    streak.grow_to(RandomFloatClosed() * w, 0, t_pow3).fade(0.4f, 1.0f);
  } else {
    streak.size(RandomFloatClosed() * w, 0);
    const float h = (0.5f + 0.5f * RandomFloatClosed()) * length;
    streak.texture((NextRandom() & 1) != 0 ? "ball_05" : "ball_03");
    streak.grow_to(w, h, t_sqrt).fade(0, 0.6f);
  }
  streak.spawn();
}

}  // namespace efEffect

bool CreateConcentrate(const D3DXVECTOR3& target, float power) {
  if (!UsablePower(power)) return false;
  CreateHitFlash(target, 0.1f, 1.2f * power, 0xC8C86432, 1, 0);
  SpawnShineSet(target, 2.5f * power, 0.2);
  SpawnHitBurst(16, target, 1.5f * power, 0xF0C83232, 0.7f, 0.8f, 0);
  // A life of 0.15 at an interval of 0.005 gives about 30 streaks.
  const bool made =
      StartTask<efEffect::CConcentrate>(target, 8 * power, 0.2f, 0.15, 0.005) != nullptr;
  // Each sprite takes its own random direction, but distance and delay grow with i, so the
  // explosion spreads outward: the last sits 0.475 powers out and starts 0.114 s late.
  for (int32_t i = 0; i < 20; ++i) {
    D3DXVECTOR3 out;
    RandomDirection(out);
    const float size = (0.2f + 0.2f * RandomFloatClosed()) * power;
    SpawnExplosionSprite(target + out * (0.025f * power * float(i)), size, 0.7, -0.006 * i);
  }
  for (int32_t i = 0; i < 3; ++i)
    StartTask<efEffect::CExplode>(target, 0.3f * power, 0.0f, power, true, 0x8CC85032u, 1u, false,
                                  0.7);
  SpawnPreludeBillboards(target,
                         {.ringSize = 2 * power, .ringColour = 0x64C83232, .glowSize = 4 * power});
  for (const char* sound : {"ef073", "ef060", "ef061", "ef704", "ef803", "ef703", "ef078c"})
    PlaySoundEffect(0, 100, sound);
  return made;
}
