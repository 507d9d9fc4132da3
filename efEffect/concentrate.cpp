// The gathering streaks.
#include "efEffect/concentrate.h"

#include <numbers>

#include "core/random.h"
#include "efEffect/billboard_builder.h"
#include "efEffect/effect_timing.h"
#include "scene/effects/effect_table.h"

namespace efEffect {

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
  return life > localTime;
}

void CConcentrate::EmitStreak() const {
  const double streakLife = 0.5 + 0.4 * RandomFloat();
  const float angle = RandomFloat() * 2 * std::numbers::pi_v<float>;
  const float pivotY = 1.1f + 0.7f * RandomFloat();
  const uint32_t alpha = (colour >> 24) * (200 + NextRandom() % 55) / 255;
  const float w = (0.5f + 0.5f * RandomFloat()) * width;
  BillboardBuilder streak(3, streakLife);
  streak.at(position)
      .pivot(0, pivotY)
      .angle(angle)
      .colour((colour & 0x00FFFFFF) | alpha << 24)
      .depth_test(false);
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
