// The tornado and the fire storm.
#include "efEffect/tornado.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "core/random.h"
#include "efEffect/billboard_builder.h"
#include "efEffect/effect_spawners.h"
#include "efEffect/effect_task.h"
#include "efEffect/effect_timing.h"
#include "efEffect/effect_values.h"
#include "efEffect/motion_tracks.h"
#include "efEffect/random_vectors.h"
#include "scene/effects/effect_model.h"
#include "scene/effects/effect_sound.h"
#include "scene/effects/effect_table.h"

namespace {
// Builds a wind column and a fire storm out of many short-lived billboards. Each task only spawns:
// its Update turns the step into a number of interval ticks crossed and makes that many sheets,
// puffs, smoke clouds or bursts, so the amount follows time and not the frame rate. `emitted`
// counts up to `total` and also places the next sheet, whose height and start angle come from
// emitted / total. The free spawners keep no state between calls.
constexpr double kSheetInterval = 0.02;
constexpr int32_t kSheetsPerTick = 5;
constexpr double kTornadoPuffInterval = 0.2;
constexpr double kBurstInterval = 0.1;
constexpr uint32_t kFireBursts = 6;

// The cap is reached by a tornado of height 60 and by a fire storm of power 10. A total of 0 is
// harmless to the division by `total`, which runs only while `emitted` differs from it.
uint32_t SheetTotal(float value) { return ClampedCount(value, efEffect::kMostStormSheets); }

// A point `distance` from the centre on the ground at a random angle.
D3DXVECTOR3 AroundOnTheGround(const D3DXVECTOR3& centre, float distance, float angle) {
  return centre + D3DXVECTOR3(std::cos(angle), 0, std::sin(angle)) * distance;
}

}  // namespace

namespace efEffect {

CTornado::CTornado(const D3DXVECTOR3& position, float width, float height)
    : CEffect(kNeverDrawnLayer),
      position(position),
      top(position + D3DXVECTOR3(0, height / 2, 0)),
      width(width),
      height(height),
      total(SheetTotal(6 * height)) {
  resources_.AddTexture("wind_00");
  resources_.AddTexture("wind_03");
  PlaySoundEffect(0, 100, "ef077");
  PlaySoundEffect(0, 100, "ef121");
}

bool CTornado::Update(double step) {
  const double t = localTime;
  if (emitted != total) {
    const int32_t n = kSheetsPerTick * ticks_crossed(t, step, kSheetInterval);
    for (int32_t i = 0; i < n && emitted != total; ++i, ++emitted) {
      const float k = float(emitted) / float(total);
      // v is 0 at both ends of the column and 1 half way up. For a width of 9, sheets at the
      // ground are about 9 in size with no orbit, and those at mid height about 4.5 with an orbit
      // of 1.8, so the column narrows at its waist but swings widest there.
      const float v = std::sin(std::numbers::pi_v<float> * k);
      const float s = (0.9f + 0.2f * RandomFloatClosed()) * width * (2 - v) / 2;
      SpawnTornadoSheet(position + D3DXVECTOR3(0, height * k, 0), s, s, 0xA0FFFFFF, width / 5 * v,
                        4 * std::numbers::pi_v<float> * k, 1, 2 + 0.4 * RandomFloatClosed());
    }
  }
  const int32_t puffs = ticks_crossed(t, step, kTornadoPuffInterval);
  for (int32_t i = 0; i < puffs; ++i)
    SpawnTornadoPuff(top, 3 * width, 0, 1.6 + 0.4 * RandomFloatClosed());
  // Both conditions are needed: a short column has its sheets out early but keeps puffing until 1
  // s, while a tall one must finish its sheets. At 5 sheets per 0.02 s, 180 sheets take about 0.72
  // s and 360 about 1.44 s.
  return !(emitted == total && t > 1);
}

CFireStorm::CFireStorm(const D3DXVECTOR3& position, float power)
    : CEffect(kNeverDrawnLayer),
      position(position),
      power(power),
      radius(6 * power),
      height(12 * power),
      total(SheetTotal(36 * power)) {
  for (int32_t i = 0; i < 3; ++i)
    Delayed(SpawnRingModelFlat(position, 15 * power, 0xC8C86432, 0xC8C83232, 1, 0.4), 0.1 * i);
  for (const char* name : {"ef077", "ef933", "ef803", "ef063", "ef064", "ef072"})
    PlaySoundEffect(0, 100, name);
}

bool CFireStorm::Update(double step) {
  const double t = localTime;
  const float q = radius;
  const int32_t ticks = ticks_crossed(t, step, kSheetInterval);
  if (emitted != total) {
    const int32_t n = kSheetsPerTick * ticks;
    for (int32_t i = 0; i < n && emitted != total; ++i, ++emitted) {
      const float k = float(emitted) / float(total);
      const float s = (0.9f + 0.2f * RandomFloatClosed()) * q / 2;
      const D3DXVECTOR3 at = position + D3DXVECTOR3(0, height * k, 0);
      // The three sheets share place, size and L but last about a third, two thirds and all of it,
      // so the more orange ones go first and the redder, more opaque one is left.
      const double L = 0.7 + 0.2 * RandomFloatClosed();
      SpawnTornadoSheet(at, s, 2 * s, 0x46C86432, q / 20, 4 * std::numbers::pi_v<float> * k, 3,
                        0.33 * L);
      SpawnTornadoSheet(at, s, 2 * s, 0x55C85032, q / 20, 4 * std::numbers::pi_v<float> * k, 3,
                        0.66 * L);
      SpawnTornadoSheet(at, s, 2 * s, 0x64C83232, q / 20, 4 * std::numbers::pi_v<float> * k, 3, L);
    }
  }
  // Smoke follows the ticks and not `emitted`, so it goes on after the last sheet until the storm
  // ends. It starts between 0.2 and 0.5 of the radius from the centre.
  for (int32_t i = 0; i < 3 * ticks; ++i) {
    const float m = (0.4f + 0.1f * RandomFloatClosed()) * q;
    const float a = 2 * std::numbers::pi_v<float> * RandomFloat();
    const float d = m / 2 + (m - m / 2) * RandomFloatClosed();
    SpawnRisingSmoke(AroundOnTheGround(position, d, a), m / 3, height, 0x64C85032, 4, 0.4);
  }
  if (bursts < kFireBursts) {
    const int32_t due = ticks_crossed(t, step, kBurstInterval);
    for (int32_t i = 0; i < due && bursts < kFireBursts; ++i, ++bursts) Burst();
  }
  // The first term is the time the sheets take, and 0.4 s follows it: 180 sheets give 0.72 + 0.4 =
  // 1.12 s. A very weak storm can end before its six bursts are out.
  return t < double(total) * kSheetInterval / kSheetsPerTick + 0.4;
}

void CFireStorm::Burst() const {
  const float q = radius;
  const float a = 2 * std::numbers::pi_v<float> * RandomFloat();
  // Bursts stand outside the sheets, from 1 to 1.4 times the radius from the centre.
  const float d = q + 0.4f * q * RandomFloatClosed();
  const float size = (0.4f + 0.4f * RandomFloatClosed()) * 2 * q;
  const float rise = (0.2f + 0.2f * RandomFloatClosed()) * 2 * q;
  SpawnFireBurst(AroundOnTheGround(position, d, a), size, rise, 1);
}

}  // namespace efEffect

CPrimitive* SpawnTornadoSheet(const D3DXVECTOR3& centre, float from, float to, uint32_t colour,
                              float orbit, float startAngle, int32_t layer, double life) {
  const float g = RandomFloatClosed() * 2 * std::numbers::pi_v<float>;
  const float b1 = float(NextRandom() & 1);
  const float b2 = float(NextRandom() & 1);
  const float L = float(life);
  CPrimitive* sheet = BillboardBuilder(layer, life)
                          .texture("wind_00")
                          .at(centre)
                          .size(from)
                          .angle(g)
                          .colour(colour)
                          .uv(1 - b1, 1 - b2, b1, b2)
                          .grow_to(to, to, t_pow2)
                          .turn_to(g + 2 * std::numbers::pi_v<float> * L, t_lerp)
                          .fade(0.2f, 0.8f)
                          .spawn_primitive();
  if (sheet == nullptr) return nullptr;
  sheet->positionTrack = MotionTrack(OrbitVec3, t_lerp, {startAngle, 0, orbit},
                                     {startAngle + std::numbers::pi_v<float> * L, 0, orbit});
  sheet->color &= 0x00FFFFFF;  // clear until its fade starts
  return sheet;
}

CBillboard* SpawnTornadoPuff(const D3DXVECTOR3& point, float from, float to, double life) {
  const float g = RandomFloatClosed() * 2 * std::numbers::pi_v<float>;
  return BillboardBuilder(1, life)
      .texture("wind_03")
      .at(point)
      .size(from)
      .angle(g)
      .colour(0x64FFFFFF)
      .grow_to(to, to, to > from ? t_sqrt : t_pow2)
      .turn_to(g + 2 * std::numbers::pi_v<float> * float(life), t_lerp)
      .fade(0.3f, 0.7f)
      .depth_test(false)
      .spawn();
}

CBillboard* SpawnRisingSmoke(const D3DXVECTOR3& point, float size, float rise, uint32_t colour,
                             float stretch, double life) {
  // The puff starts at 0.4 to 0.6 of `size` and ends 2.4 times as wide, so `size` is near its
  // final width: 10 starts at 4 to 6 and ends at 9.6 to 14.4.
  const float s = (0.4f + 0.2f * RandomFloatClosed()) * size;
  return BillboardBuilder(3, life)
      .texture("smoke_00")
      .at(point)
      .size(s)
      .colour(colour)
      .move_to(point + D3DXVECTOR3(0, rise, 0), t_lerp)
      .grow_to(2.4f * s, 2.4f * s * stretch, t_lerp)
      .fade(0.2f, 0.6f)
      .spawn();
}

bool SpawnFireBurst(const D3DXVECTOR3& point, float size, float height, double life) {
  // The column starts 2 * size wide with no height and ends at full height with no width. `life`
  // applies to it alone, as the sparks draw their own lives of 0.8 to 1.2 s.
  const bool column = BillboardBuilder(3, life)
                          .texture("ball_05")
                          .at(point)
                          .size(2 * size, 0)
                          .pivot(0, 1)
                          .colour(0x64C86432)
                          .grow_to(0, height, t_sqrt2)
                          .fade(0, 0.7f)
                          .spawn() != nullptr;
  const float u = height / 18;
  for (int32_t k = 0; k < 8; ++k) {
    const float s = (0.1f + 0.4f * RandomFloatClosed()) * size;
    const uint32_t alpha = 140 + NextRandom() % 115;
    const double sparkLife = 0.8 + 0.4 * RandomDouble01();
    D3DXVECTOR3 v;
    RandomVectorInShell(v, 1, 5);
    const float c = (1 + RandomFloatClosed()) * u;
    // Only the main upward part and the sideways spread scale with height. For a height of 18, u
    // is 1 and the upward speed is 20 to 40 plus v.y, while the -30 below stays the same for any
    // height.
    const D3DXVECTOR3 velocity(c * v.x, v.y + u * (20 + 20 * RandomFloatClosed()), c * v.z);
    BillboardBuilder(3, sparkLife)
        .texture("ball_02")
        .at(point)
        .size(s)
        .colour(Argb(alpha, 0xC86432))
        .ballistic(velocity, {0, -30, 0}, t_lerp)
        .fade(0, 0.7f)
        .spawn();
  }
  // The sparks do not count towards the result, and they are thrown even when the column could not
  // be made.
  return column;
}

bool CreateTornado(const D3DXVECTOR3& target, float power) {
  if (!UsablePower(power)) return false;
  const float x = power / 6;
  return StartTask<efEffect::CTornado>(target, 9 * x, 30 * x) != nullptr;
}

bool CreateFireStorm(const D3DXVECTOR3& target, float power) {
  if (!UsablePower(power)) return false;
  return StartTask<efEffect::CFireStorm>(target, power) != nullptr;
}
