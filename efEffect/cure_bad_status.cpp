// The cure of an ailment.
#include "efEffect/cure_bad_status.h"

#include <cmath>
#include <numbers>

#include "core/random.h"
#include "efEffect/billboard_builder.h"
#include "efEffect/effect_task.h"
#include "efEffect/effect_timing.h"
#include "efEffect/effect_values.h"
#include "scene/effects/effect_sound.h"
#include "scene/effects/effect_table.h"

namespace {

// The cure runs 1.7 times as fast as its plain timing.
constexpr double kPace = 1.7;
// Emits a cross and a ball on each tick for a short time, then ends, leaving the pieces to finish
// on their own. The periods, the end and the piece lives are all divided by the same pace, so
// changing it speeds up or slows down the whole effect evenly.
constexpr double kPairPeriod = 0.04 / kPace;
constexpr double kAfterImagePeriod = 0.1 / kPace;
constexpr double kEnd = 0.7 / kPace;

}  // namespace

namespace efEffect {

CCureBadStatus::CCureBadStatus(const D3DXVECTOR3& anchor, float strength, uint32_t colour)
    : CEffect(kNeverDrawnLayer), anchor(anchor), strength(strength), colour(colour) {
  resources.AddTexture("ball_03");
  resources.AddTexture("cross_00");
  PlaySoundEffect(0, 100, "ef109");
}

bool CCureBadStatus::Update(double step) {
  for (int32_t n = ticks_crossed(localTime, step, kPairPeriod); n > 0; --n) Pair();
  return localTime < kEnd;
}

void CCureBadStatus::Pair() const {
  const double life = (0.4 + 0.2 * RandomDouble01()) / kPace;
  // One random size serves both pieces: for strength 1 and h = 0.6, the cross has half size 1.2
  // and the ball 0.3.
  const float h = (0.5f + 0.2f * RandomFloatClosed()) * strength;
  Piece("cross_00", 2 * h, life);
  Piece("ball_03", 0.5f * h, life);
}

void CCureBadStatus::Piece(const char* texture, float half, double life) const {
  D3DXVECTOR3 u;
  RandomDirection(u);
  // The square root favours larger radii: a draw of 0.25 already gives half of the full 4
  // strengths.
  const float rho = std::sqrt(RandomFloatClosed()) * 4 * strength;
  const D3DXVECTOR3 from = anchor + u * rho + D3DXVECTOR3(0, 2.8f * strength, 0);
  const float rise = (4 + 2 * RandomFloatClosed()) * strength;
  // Each piece climbs 4 to 6 strengths and makes three full turns, and both motions share a curve
  // so they stay in step.
  BillboardBuilder(3, life)
      .at(from)
      .size(half)
      .colour(colour)
      .texture(texture)
      .move_to(from + D3DXVECTOR3(0, rise, 0), t_pow2)
      .turn_to(6 * std::numbers::pi_v<float>, t_pow2)
      .fade(0.2f, 0.7f)
      .depth_test(false)
      .spawn_after(kAfterImagePeriod, life);
}

}  // namespace efEffect

efEffect::CCureBadStatus* StartCureBadStatus(const D3DXVECTOR3& point, float strength,
                                             uint32_t colour) {
  // Checked before the task starts, so a refused strength plays no sound.
  if (!UsablePower(strength)) return nullptr;
  return StartTask<efEffect::CCureBadStatus>(point, strength, colour);
}
