// The thunder ball.
#include "efEffect/thunder_ball.h"

#include <algorithm>
#include <cmath>

#include "core/random.h"
#include "efEffect/billboard_builder.h"
#include "efEffect/effect_curves.h"
#include "efEffect/effect_thunder.h"
#include "scene/effects/effect_table.h"
#include "scene/effects/effect_texture.h"

namespace {

// Shoots volts and sparks out of one centre until a fixed number of volts is spent. Each Update
// hands the clock to the emitter, which calls ShootBolt for the bolts that are due, and each bolt
// throws two sparks while `sparksOn` is set. The ball itself ends once the emitter is exhausted.
constexpr double kBoltInterval = 0.015;
// Each bolt of a step starts this much later than the one before.
constexpr double kBoltOffset = 0.03;

}  // namespace

CThunderBall::CThunderBall(const D3DXVECTOR3& centre, float radius, float boltWidth, bool blue,
                           double duration)
    : CEffect(kNeverDrawnLayer),
      duration(duration),
      centre(centre),
      radius(radius),
      boltWidth(boltWidth),
      scale(radius / 18),
      blue(blue ? 1 : 0) {
  // 35 bolts a second of the duration; a duration that is not finite or not positive shoots none
  // and ends at once rather than never.
  const double total = std::isfinite(duration) ? std::round(duration * 35) : 0;
  // The clamp keeps the cast within int32_t. A duration of 1 s gives 35 bolts, which at 0.015 s
  // apart are spent after about 0.53 s.
  bolts_ = {.period = kBoltInterval,
            .offset = kBoltOffset,
            .limit = static_cast<int32_t>(std::clamp(total, 0.0, 1e6))};
}

bool CThunderBall::Update(double step) {
  bolts_.step(localTime, step, [this](double moment) { ShootBolt(moment); });
  boltsShot = bolts_.emitted;
  return !bolts_.exhausted();
}

void CThunderBall::ShootBolt(double moment) {
  const float width = (0.6f + 0.4f * RandomFloat()) * scale * boltWidth;
  const float jitter = (1.8f + 0.4f * RandomFloat()) * scale;
  const auto segments = static_cast<int32_t>(5 + ((NextRandom() >> 1) & 3));
  D3DXVECTOR3 direction;
  RandomDirection(direction);
  // Reach grows as the fourth root of the time over half the duration: for a duration of 1 s, a
  // moment of 0.03125 gives half of radius * scale and 0.5 gives all of it. The max keeps pow from
  // a negative base, which would give NaN.
  const auto reach =
      static_cast<float>(std::pow(std::max(0.0, moment / (duration / 2)), 0.25)) * radius * scale;
  const D3DXVECTOR3 tip = centre + direction * reach;
  CLightningVolt* volt =
      CreateLightningVoltBetween(centre, (centre + tip) * 0.5f, width, jitter, segments, 0.7, tip);
  if (volt != nullptr) {
    volt->endCaps = 1;
    volt->depthTest = 0;
    if (blue == 0) LoadEffectTexture("thunder_04", &volt->texture);
  }
  if (sparksOn == 0) return;
  ThrowSpark();
  ThrowSpark();
}

void CThunderBall::ThrowSpark() const {
  const float size = (0.8f + 1.6f * RandomFloat()) * scale;
  // The distance runs from 1 to 17 times the scale, so sparks stay inside the radius, which is 18
  // times it.
  const float distance = (1 + 16 * RandomFloat()) * scale;
  const double life = 0.5 + 0.3 * RandomDouble01();
  D3DXVECTOR3 direction;
  RandomDirection(direction);
  BillboardBuilder(3, life)
      .at(centre)
      .size(size)
      .colour(blue != 0 ? 0xFF6464C8 : 0xFFC86432)
      .texture("ball_02")
      .move_to(centre + direction * distance, t_sqrt)
      .fade(0, 1, FlickerAlpha)
      .spawn();
}
