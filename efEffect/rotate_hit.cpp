// The rotate hit.
#include "efEffect/rotate_hit.h"

#include <numbers>

#include "core/random.h"
#include "efEffect/band_rings.h"
#include "efEffect/billboard_builder.h"
#include "efEffect/effect_timing.h"
#include "scene/effects/effect_table.h"

namespace {

// Makes a pair of widening rings and then a steady stream of wind swirls, held together by an
// undrawn task that counts ticks. The two spawn functions stand outside the task and keep no
// state, so the other spinning effects can call them with their own sizes and colours. Stopping
// the task only stops new swirls; each one already made has its own life.
constexpr float kBandTurnRate = 0.3f * std::numbers::pi_v<float>;
const D3DXVECTOR3 kRotateHitUp(0, 1, 0);

}  // namespace

namespace efEffect {

CRotateHit::CRotateHit(const D3DXVECTOR3& position, float size, uint32_t colour, double duration)
    : CEffect(kNeverDrawnLayer),
      position(position),
      size(size),
      colour(colour),
      duration(duration) {
  SpawnRotateRings(position, size, 1.4f * size, colour);
}

bool CRotateHit::Update(double step) {
  const int32_t n = ticks_crossed(localTime, step, 0.025);
  for (int32_t i = 0; i < n; ++i) {
    const float to = (0.8f + 0.9f * RandomFloatClosed()) * size;
    const float angle = 2 * std::numbers::pi_v<float> * RandomFloatClosed();
    const uint32_t alpha = 100 + NextRandom() % 50;
    const double life = 0.35 + 0.15 * RandomDouble01();
    // The unit up vector serves twice, as the offset that lifts the swirl by 1 and as the axis it
    // is turned onto.
    SpawnWindSwirl(position + kRotateHitUp, 1, to, angle, 0x00FFFFFF | alpha << 24, &kRotateHitUp,
                   life);
  }
  return duration > localTime;
}

}  // namespace efEffect

CPrimitive* SpawnWindSwirl(const D3DXVECTOR3& position, float from, float to, float angle,
                           uint32_t colour, const D3DXVECTOR3* axis, double life) {
  BillboardBuilder swirl(3, life);
  swirl.at(position)
      .size(from)
      .angle(angle)
      .colour(colour)
      .texture("wind_00")
      .grow_to(to, to, t_pow2)
      .fade(0.3f, 0.7f);
  // The axis is read through the pointer only when one is given; null picks the other overload.
  if (axis != nullptr) return swirl.spawn_primitive(*axis, true);
  return swirl.spawn_primitive();
}

bool SpawnRotateRings(const D3DXVECTOR3& position, float size, float reach, uint32_t colour) {
  RingModelBuilder band(3, 0.6);
  // The top radius is the larger, so the ring opens upward: a reach of 7 ends with 8.4 at the top
  // and 4.55 at the foot.
  band.ring(32, 1.2f, 0.65f)
      .texture("effect01")
      .at(position)
      .scale(0, 0.15f * size, 0)
      .row_colours(colour | 0xFF000000, (colour & 0x00FFFFFF) | 50u << 24)
      .fade_alpha_rows(0xFF, 50, t_lerp)
      .uv(0, 0.01f, 6, 1)
      .scale_to(reach, 0.15f * size, reach, t_lerp)
      .fade(0, 0.35f);
  return SpawnCounterRotatingPair(band, kBandTurnRate);
}
