// The sword skills and slash combos.
#include "efEffect/sword_combos.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "core/random.h"
#include "efEffect/effect_spawners.h"
#include "efEffect/effect_task.h"
#include "efEffect/effect_values.h"
#include "efEffect/hit_parts.h"
#include "efEffect/light_pillar.h"
#include "efEffect/prelude_rings.h"
#include "efEffect/rotate_attack.h"
#include "efEffect/skill_hit10.h"
#include "efEffect/smoke.h"
#include "efEffect/smoke_particles.h"
#include "efEffect/tornado.h"
#include "media/planes/tween.h"
#include "scene/effects/effect_capture.h"
#include "scene/effects/effect_model.h"
#include "scene/effects/effect_sound.h"
#include "scene/effects/effect_table.h"

namespace {
// Composes the attacks from shared spawners: the slash combos are laid down in a single call,
// while the two sword skills also start a task that goes on emitting against its clock. A creator
// returns false before adding anything else when the power is unusable or the effect it builds on
// fails. The tasks sit on a layer that is never drawn, so what shows is what they spawn. Sounds
// and extra decoration do not affect the results returned.
constexpr double kConeInterval = 0.1;
constexpr double kSwordCombosSmokeInterval = 0.01;
constexpr uint32_t kPillarCones = 6;

// The camera's view direction on the ground; straight ahead when it looks straight down.
D3DXVECTOR3 GroundView() {
  D3DXVECTOR3 v(g_effectView.forward.x, 0, g_effectView.forward.z);
  // So short a vector has no usable direction to normalise. The fallback is the same +z axis from
  // which SlashComboAt measures its turn.
  if (D3DXVec3Length(&v) < 1e-6f) return {0, 0, 1};
  D3DXVec3Normalize(&v, &v);
  return v;
}

struct SlashCombo {
  int32_t streaks;
  // A factor, not a length: 0.8 at power 5 gives streaks 4 long.
  float streakLength;  // of x
  bool burst;
};

// Lays three flashes along a slanted line through the point and adds streaks and, if asked, a
// burst. The line is built in the x-y plane and then turned from +z to the camera's ground
// direction, so the combo faces the view.
bool SlashComboAt(const SlashCombo& combo, const D3DXVECTOR3& point, float x, float angle) {
  if (!UsablePower(x) || !std::isfinite(angle)) return false;
  const D3DXVECTOR3 forward(0, 0, 1);
  const D3DXVECTOR3 view = GroundView();
  D3DXVECTOR3 axis;
  float turn = 0;
  GetRotationAxisAngle(&axis, &forward, &turn, &view);
  D3DXMATRIX T;
  D3DXMatrixRotationAxis(&T, &axis, turn);
  // The line lies 162 degrees back from the slash angle. At angle 0 the side vector is about
  // (-0.31, -0.95, 0), so the first flash, at point - o, is about 1.05 x above the point and the
  // third as far below.
  const float c = angle - 0.9f * std::numbers::pi_v<float>;
  const D3DXVECTOR3 side(std::sin(c), std::cos(c), 0);
  D3DXVECTOR3 o;
  D3DXVec3TransformNormal(&o, &side, &T);
  const float g = 1.1f * x;
  o *= g;
  // The &= does not short-circuit: every part is attempted even after one has failed, and the
  // result only records that something is lacking.
  bool made = true;
  const uint32_t dim = 0x8CDC4669, bright = 0xC8DC4669;
  made &= SpawnSlashFlash(point - o, g, angle, dim, bright, 1, true, 0);
  made &= SpawnSlashFlash(point, 0.8f * x, angle, dim, bright, 1, true, 0.02);
  made &= SpawnSlashFlash(point + o, 0.5f * x, angle, dim, bright, 1, true, 0.04);
  made &=
      SpawnBallStreaks(combo.streaks, point, 0.15f, combo.streakLength * x, 0x8CC86432, 0.6f, 0.02);
  if (combo.burst) made &= SpawnHitBurst(12, point, 1.2f * x, 0xF0C83232, 0.5f, 0.8f, 0.02);
  return made;
}

}  // namespace

namespace efEffect {

CSwordSkill04::CSwordSkill04(const D3DXVECTOR3& position, float power)
    : CEffect(kNeverDrawnLayer), position(position), power(power) {
  // The members are already set here; an index of -1 only skips the pillar, the discs and the
  // sounds.
  if (index == -1) return;
  SpawnPillarBeam(position, power, "beam_02");
  SpawnPillarDiscs(position, power, 0xA0C85032);
  for (const char* name : {"se909", "ef077", "ef933", "ef931", "ef803", "ef063", "ef064", "ef072"})
    PlaySoundEffect(0, 100, name);
}

bool CSwordSkill04::Update(double step) {
  const float x = power;
  const int32_t cones = ticks_crossed(localTime, step, kConeInterval);
  for (int32_t k = 0; k < cones; ++k) {
    SpawnPillarCone(position, x, 0x78C85032);
    // Returning inside the loop stops at exactly six cones even when a long step owes more, and
    // that last step adds no smoke.
    if (++rings >= kPillarCones) return false;
  }
  const int32_t puffs = ticks_crossed(localTime, step, kSwordCombosSmokeInterval);
  for (int32_t k = 0; k < puffs; ++k) {
    // The smoke starts in a ring round the pillar: at power 10, m is 3.2 to 4 and the distance d
    // lies between half of m and m.
    const float m = (0.4f + 0.1f * RandomFloatClosed()) * 0.8f * x;
    const float a = 2 * std::numbers::pi_v<float> * RandomFloat();
    const float d = m / 2 + (m - m / 2) * RandomFloatClosed();
    SpawnRisingSmoke(position + D3DXVECTOR3(std::cos(a), 0, std::sin(a)) * d, m / 3, 4 * x,
                     0x64C83232, 10, 0.4);
  }
  return true;
}

CSwordSkill05::CSwordSkill05(const D3DXVECTOR3& position, float power)
    : CEffect(kNeverDrawnLayer), position(position), power(power) {}

bool CSwordSkill05::Update(double) {
  const float p = power;
  // Emissions are counted against the clock, not step by step, so that no rounding of the steps
  // loses or repeats one: 100 in its second however the updates fall.
  const double clock = std::min(localTime, duration);
  // The small addend keeps a quotient that rounding left just under a whole number from losing its
  // tick. The floor at 0 keeps a negative clock out of the unsigned cast, and the clock capped at
  // the duration limits the count to 100.
  const auto due =
      static_cast<uint32_t>(std::max(0.0, std::floor(clock / kSwordCombosSmokeInterval + 1e-6)));
  for (; steps < due; ++steps) {
    // The place on the spiral comes from the emission's number, not the clock, so several puffs
    // made in one update still spread along it. Step 50 gives u = 0.5, one full turn and an arm of
    // 0.75 p.
    const float u = float(steps) * 0.01f;
    const float a = 4 * std::numbers::pi_v<float> * u;
    const float g = (0.5f * u + 0.5f) * p;
    const D3DXVECTOR3 arm = D3DXVECTOR3(std::sin(a), 0, std::cos(a)) * g;
    for (const D3DXVECTOR3& at : {position + arm, position - arm})
      SpawnSmokeParticle(at, 0.2f * p, 0xC8C85032, nullptr, false, 5, 3, 0.5, 0);
  }
  // Tested after the loop, so the update that reaches the end still makes the puffs owed up to it.
  return localTime < duration;
}

}  // namespace efEffect

bool CreateActionEffect12(const D3DXVECTOR3& point, float x, float angle) {
  return SlashComboAt({4, 0.8f, false}, point, x, angle);
}

bool CreateActionEffect13(const D3DXVECTOR3& point, float x, float angle) {
  return SlashComboAt({8, 1.1f, true}, point, x, angle);
}

bool CreateSmokeBurst(const D3DXVECTOR3& point, float x) {
  if (!CreateSkillHit10(point, x)) return false;
  for (int k = 0; k < 2; ++k) {
    // Both columns stand at the same place, x / 8 above the point.
    auto* smoke = StartTask<efEffect::CSmoke>(point + D3DXVECTOR3(0, x / 8, 0), 1.0f, 0.0f, x,
                                              0x50F0F0F0u, 0.012);
    // Puts the column's clock 0.2 s ahead. A column that could not be started is passed over
    // without changing the result.
    if (smoke != nullptr) smoke->localTime = 0.2;
  }
  return true;
}

bool CreateSkillHit10Sound(const D3DXVECTOR3& point, float x) {
  if (!CreateSkillHit10(point, x)) return false;
  for (int32_t i = 0; i < 6; ++i) {
    // One small hit every 60 degrees on a ground circle of 0.8 x: for i = 1 the offset is (0.4 x,
    // 0, 0.69 x).
    const float a = float(i) * std::numbers::pi_v<float> / 3;
    StartTask<efEffect::CSkillHit10>(D3DXVECTOR3(0, 1, 0),
                                     point + D3DXVECTOR3(std::cos(a), 0, std::sin(a)) * (0.8f * x),
                                     0.06f * x);
  }
  PlaySoundEffect(0, 100, "ef078c");
  PlaySoundEffect(0, 100, "ef079");
  return true;
}

bool CreateSwordSkill04(const D3DXVECTOR3& point, float x) {
  if (!UsablePower(x)) return false;
  // Made before the task, so the prelude shows even when the task cannot be started.
  SpawnPreludeBillboards(point, {.ringSize = 2 * x, .ringColour = 0x64C85032, .glowSize = 4 * x});
  return StartTask<efEffect::CSwordSkill04>(point, x) != nullptr;
}

bool CreateSwordSkill05(const D3DXVECTOR3& point, float x) {
  if (!CreateRotateAttack(point, x)) return false;
  const bool made = StartTask<efEffect::CSwordSkill05>(point, x) != nullptr;
  // The rings follow one another at 0.2 s, the last a full second after the first. They and the
  // sounds come even when the spiral task was not made.
  for (int32_t i = 0; i < 6; ++i)
    Delayed(SpawnRingModelFlat(point, 4 * x, 0x64969632, 0x64C83232, 1, 0.5), 0.2 * i);
  for (const char* name : {"ef063", "ef064", "ef072", "ef077"}) PlaySoundEffect(0, 100, name);
  return made;
}
