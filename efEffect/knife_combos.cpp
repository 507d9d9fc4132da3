// The knife skills.
#include "efEffect/knife_combos.h"

#include <cmath>
#include <numbers>

#include "core/random.h"
#include "efEffect/billboard_builder.h"
#include "efEffect/effect_task.h"
#include "efEffect/effect_values.h"
#include "efEffect/hit_parts.h"
#include "efEffect/knife_skill.h"
#include "efEffect/motion_tracks.h"
#include "efEffect/prelude_rings.h"
#include "efEffect/rotate_blow.h"
#include "scene/effects/effect_sound.h"
#include "scene/effects/effect_table.h"

namespace {
// At 0.03 s apart the sixteen hits start from 0 to 0.45 s.
constexpr int32_t kKnifeHits = 16;
constexpr double kKnifeHitInterval = 0.03;
// Used twice by CreateRotateBlowBall, for 40 sparks and then 40 flames.
constexpr int32_t kBlowSparks = 40;
const D3DXVECTOR3 kKnifeCombosUp(0, 1, 0);

// A unit vector in the ground plane, measured from +x. The facing angles in CreateWindBlade are
// measured from +z instead, so the two kinds of angle cannot be swapped.
D3DXVECTOR3 OnTheGround(float angle) { return {std::cos(angle), 0, std::sin(angle)}; }

// A thin "ball_03" spark rising 6 x from its point, stretching as it goes.
void RiseSpark(const D3DXVECTOR3& P, float x) {
  const float a = 2 * std::numbers::pi_v<float> * RandomFloat();
  // Places the spark between 0.5 x and x from the centre, which keeps the middle of the ring free.
  const D3DXVECTOR3 at = P + OnTheGround(a) * (x - 0.5f * x * RandomFloatClosed());
  BillboardBuilder(3, 0.5)
      .texture("ball_03")
      .at(at)
      .size(0.03f * x, 0.25f * x)
      .colour(0xC8C83232)
      .grow_to(0.03f * x, 0.5f * x, t_lerp)
      .move_to(at + D3DXVECTOR3(0, 6 * x, 0), t_lerp)
      .fade(0.2f, 0.7f)
      .delay(0.8 * RandomDouble01())
      .depth_test(false)
      .spawn_primitive(kKnifeCombosUp, true, true);
}

// An "effect06" flame tongue rising straight up from a ring round P.
void RiseFlame(const D3DXVECTOR3& P, float x) {
  const double life = 0.3 + 0.15 * RandomDouble01();
  const float width = (0.02f + 0.04f * RandomFloatClosed()) * 0.5f * x;
  const float height = (0.8f + 0.8f * RandomFloatClosed()) * 0.5f * x;
  const float a = 2 * std::numbers::pi_v<float> * RandomFloat();
  // The flames stand between 0.7 x and 1.4 x from P, partly outside the ring of sparks.
  const D3DXVECTOR3 F = P + OnTheGround(a) * (1.4f * x - 0.7f * x * RandomFloatClosed());
  // Scales the alpha, which runs from 153 to 255, so the tongues differ in brightness while the
  // colour stays the same.
  const float m = 0.6f + 0.4f * RandomFloatClosed();
  BillboardBuilder(3, life)
      .texture("effect06")
      .at(F)
      .size(width, height)
      .colour(Argb(uint32_t(std::lround(255 * m)), 0xC85032))
      .move_to(F + D3DXVECTOR3(0, (3 + 1.5f * RandomFloatClosed()) * x, 0), t_lerp)
      .fade(0.2f, 0.8f)
      .delay(0.8 * RandomDouble01())
      .spawn_primitive(kKnifeCombosUp, true, true);
}

}  // namespace

namespace efEffect {

CKnifeSkill04::CKnifeSkill04(const D3DXVECTOR3& position, float power, double delay)
    : CEffect(kNeverDrawnLayer), position(position), power(power) {
  // A negative clock serves as the delay: Update waits until it reaches 0, so a delay of 0.15
  // starts the burst 0.15 s late.
  localTime = -delay;
  if (index != -1) PlaySoundEffect(0, 100, "se907");
}

// Returning false on the first step at or past 0 ends the task, so the rings and burst appear
// once.
bool CKnifeSkill04::Update(double) {
  if (localTime < 0) return true;
  SpawnKnifeSkillRings(position, power);
  SpawnKnifeBurstParts(position, power);
  return false;
}

}  // namespace efEffect

bool CreateWindBlade(const D3DXVECTOR3& point, float x, float facing) {
  if (!UsablePower(x) || !std::isfinite(facing)) return false;
  const float b = facing;
  // The blade grows from 0.3 x to x while making one full turn backwards, so it ends at the angle
  // it began with.
  CPrimitive* blade =
      BillboardBuilder(3, 0.3)
          .texture("wind_00")
          .at(point)
          .size(0.3f * x)
          .pivot(std::numbers::pi_v<float> / 2, 5 * std::numbers::pi_v<float> / 2)
          .angle(b + std::numbers::pi_v<float> / 2)
          .colour(0xC86464C8)
          .grow_to(x, x, t_lerp)
          .turn_to(b + std::numbers::pi_v<float> / 2 - 2 * std::numbers::pi_v<float>, t_lerp)
          .fade(0.1f, 0.7f)
          .depth_test(false)
          .spawn_primitive();
  // The track can be set only on a blade that was made; a missing blade does not stop the burst or
  // change the result.
  if (blade != nullptr) blade->pivotTrack = MotionTrack(TrackPivotSweep, t_lerp, {0.5f, 0.5f});
  const D3DXVECTOR3 ahead(std::sin(b), 0, std::cos(b));
  // The burst sits 0.8 x ahead of the point and starts at 0.15 s, halfway through the blade's 0.3
  // s life.
  return StartTask<efEffect::CKnifeSkill04>(point + ahead * (0.8f * x), x, 0.15) != nullptr;
}

bool CreateKnifeHit(const D3DXVECTOR3& point, float x) {
  if (!UsablePower(x)) return false;
  bool made = true;
  for (int32_t k = 0; k < kKnifeHits; ++k) {
    const double d = kKnifeHitInterval * k;
    // Each hit lands at a random angle on a circle of radius 1.4 x, raised by 0.7 x.
    const D3DXVECTOR3 H =
        point + OnTheGround(RandomFloatClosed() * 2 * std::numbers::pi_v<float>) * (1.4f * x) +
        D3DXVECTOR3(0, 0.7f * x, 0);
    SpawnHitFlashPair(H, 2 * x, 0xA06464C8, d);
    CreateHitFlash(H, 0.1f, x, 0xC8C86432, 1, d);
    // One failed streak makes the result false, but the loop goes on and the remaining hits are
    // still tried.
    made &= Delayed(StartTask<efEffect::CKnifeSkill>(
                        H, 7.5f * x, RandomFloatClosed() * 2 * std::numbers::pi_v<float>, 0.7f),
                    d) != nullptr;
    PlaySoundEffect(d, 100, "se908");
  }
  return made;
}

bool CreateRotateBlowBall(const D3DXVECTOR3& point, float x) {
  if (!UsablePower(x)) return false;
  SpawnPreludePrimitives(
      point, {.ringSize = 3.75f * x, .ringColour = 0x64C86432, .glowSize = 7.5f * x}, nullptr);
  // The result covers only this task; the sparks, flames and sounds follow even when it could not
  // be started.
  const bool made = StartTask<efEffect::CRotateBlow>(point, x / 3, x, uint8_t(0), 0.9) != nullptr;
  for (int32_t k = 0; k < kBlowSparks; ++k) RiseSpark(point, x);
  for (int32_t k = 0; k < kBlowSparks; ++k) RiseFlame(point, x);
  for (const char* name : {"se909", "ef933", "ef044", "ef703", "ef061", "ef810"})
    PlaySoundEffect(0, 100, name);
  PlaySoundEffect(0.3, 100, "ef810");
  PlaySoundEffect(0, 100, "ef931");
  PlaySoundEffect(0, 100, "ef077");
  return made;
}
