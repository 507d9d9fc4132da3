// The condition streams.
#include "efEffect/status_visuals.h"

#include <cmath>
#include <numbers>

#include "core/random.h"
#include "efEffect/axis_streak.h"
#include "efEffect/billboard_builder.h"
#include "efEffect/effect_curves.h"
#include "efEffect/effect_timing.h"
#include "efEffect/random_vectors.h"
#include "efEffect/smoke_particles.h"

namespace {
// Each spawner turns the condition's clock into the number of emissions that fell due in this step
// and makes that many short-lived sprites scattered round the point. Nothing is kept between
// calls, so the clock and step handed in are the only memory, and the clock must already include
// the step. The paralysis sparks are the exception: a pair is made on every call and the life
// argument alone sets how long it shows.
constexpr int32_t kStreamLayer = 1, kBubbleLayer = 3;
constexpr falling_streak_t kStatDownStreak{0.5f, 0.3f, 1, 0.5f, 0.4f, 0.3f, 0.7f};
constexpr uint32_t kBubbleColour = 0x7832C832, kSmokeColour = 0xA0C86432;

// The emissions of the period in the step that brought the clock to `clock`.
int32_t Due(double clock, double step, double period) { return ticks_crossed(clock, step, period); }

void SpawnBubble(const D3DXVECTOR3& point, float size) {
  D3DXVECTOR3 v;
  RandomVectorInShell(v, 1.0f, 0.33f);
  const D3DXVECTOR3 at = point + v * size;
  // Size and rise both follow the unit's size: at size 2 a bubble gets 0.2 to 0.34 and climbs 1.0
  // to 1.8 over its second.
  const float h = (0.1f + 0.07f * RandomFloatClosed()) * size;
  const float rise = (0.5f + 0.4f * RandomFloatClosed()) * size;
  BillboardBuilder(kBubbleLayer, 1.0)
      .at(at)
      .size(h)
      .colour(kBubbleColour)
      .texture("bubble_00")
      .move_to(at + D3DXVECTOR3(0, rise, 0), t_lerp)
      .fade(0.1f, 0.7f)
      .spawn_sprite(BubbleSheet());
}

void SpawnConfusionMark(const D3DXVECTOR3& point, float size) {
  D3DXVECTOR3 v;
  RandomVectorInShell(v, 0.3f, 0.1f);
  // The height of the random offset is cut to a fifth, so the marks gather in a flat layer at the
  // point instead of a ball round it.
  const D3DXVECTOR3 at = point + D3DXVECTOR3(v.x * size, 0.2f * v.y * size, v.z * size);
  const float h = (0.15f + 0.15f * RandomFloatClosed()) * size;
  // A tilt of up to 0.2 pi, or 36 degrees, to either side.
  const float angle = (0.4f * RandomFloatClosed() - 0.2f) * std::numbers::pi_v<float>;
  const float rise = (0.3f + 0.2f * RandomFloatClosed()) * size;
  BillboardBuilder(kStreamLayer, 0.7)
      .at(at)
      .size(h)
      .angle(angle)
      .colour(0xFFFFFFFF)
      .texture("B_confueffect")
      .move_to(at + D3DXVECTOR3(0, rise, 0), t_lerp)
      .fade(0.2f, 0.7f)
      .spawn();
}

}  // namespace

const SpriteSheet& BubbleSheet() {
  // Built on the first call and shared by reference afterwards, so it stays valid however long a
  // bubble lives.
  static const SpriteSheet sheet{.endMode = 2,
                                 .period = 1.0,
                                 .cellWidth = 0.5f,
                                 .cellHeight = 0.5f,
                                 .columns = 2,
                                 .frameCount = 4,
                                 .firstFrame = 0,
                                 .curve = t_lerp};
  return sheet;
}

void SpawnPoisonBubbles(const D3DXVECTOR3& point, float size, double clock, double step) {
  // A long step catches up: one that takes the clock from 0.05 to 0.20 passes 0.06, 0.12 and 0.18
  // and makes three bubbles at once.
  for (int32_t n = Due(clock, step, 0.06); n > 0; --n) SpawnBubble(point, size);
}

void SpawnConfusionMarks(const D3DXVECTOR3& point, float size, double clock, double step) {
  for (int32_t n = Due(clock, step, 0.4); n > 0; --n) SpawnConfusionMark(point, size);
}

void SpawnParalysisSparks(const D3DXVECTOR3& point, float size, double life) {
  // The sign mirrors the pair through the width and the pivot: at size 3 the widths are 1 and -1
  // and the pivots start at 1.8 and -1.8.
  for (const float c : {1.0f, -1.0f}) {
    BillboardBuilder(kStreamLayer, life)
        .at(point)
        .size(c * size / 3, size / 3)
        .pivot(0.6f * c * size, 0)
        .angle(c > 0 ? std::numbers::pi_v<float> : 0.0f)
        .colour(0xFFFFFFFF)
        .texture("B_paralyseffect")
        .pivot_to(0.7f * c * size, -0.1f * c * size, RandomStepCurve)
        .fade(0.1f, 0.9f)
        .spawn();
  }
}

void SpawnStatusSmoke(float size, double clock, double step, const D3DXVECTOR3& point) {
  for (int32_t n = Due(clock, step, 0.2); n > 0; --n) {
    D3DXVECTOR3 v;
    RandomVectorInShell(v, 1.0f, 0.33f);
    const float cloud = (0.15f + 0.15f * RandomFloatClosed()) * size;
    // No extra velocity, a start age of 0 and a life divisor of 1, so the cloud runs at its normal
    // length. Each cloud is itself three puffs.
    SpawnSmokeCloud(point + v * size, cloud, kSmokeColour, nullptr, false, 0, 1);
  }
}

void SpawnStatDownStreaks(const D3DXVECTOR3& point, float size, uint32_t colour, double clock,
                          double step) {
  for (int32_t n = Due(clock, step, 0.15); n > 0; --n)
    SpawnFallingStreak(kStatDownStreak, point, size, colour);
}
