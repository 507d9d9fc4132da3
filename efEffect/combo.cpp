// The combo burst.
#include "efEffect/combo.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "core/random.h"
#include "efEffect/axis_streak.h"
#include "efEffect/band_rings.h"
#include "efEffect/effect_spawners.h"
#include "efEffect/effect_task.h"
#include "efEffect/effect_timing.h"
#include "efEffect/effect_values.h"
#include "scene/effects/effect_sound.h"
#include "scene/effects/effect_table.h"

namespace {

// Runs a timed burst that draws nothing itself: the constructor makes the flash, then each update
// spawns the sparks, ring pulses and band rings whose ticks fell within the step. The two ring
// counters persist between updates and cap their kinds, while sparks go on until the task ends.
// The fourth ring pulse ends it, and the pieces already spawned run out their own lives.
constexpr int32_t kComboEffectLayer = 3;
constexpr int32_t kComboRingLimit = 4;
constexpr int32_t kBandRingLimit = 3;
// This is pi / 20, or 9 degrees.
constexpr float kBandTurn = 0.15707963f;

// The count of ticks of the step still allowed below the limit.
int32_t Allowed(int32_t ticks, int32_t emitted, int32_t limit) {
  // Keeps a long step from overshooting: with 3 of 4 emitted and 2 ticks crossed, clamp(1, 0, 2)
  // allows 1. `ticks` must not be negative, since clamp needs its low bound at or below its high
  // one.
  return std::clamp(limit - emitted, 0, ticks);
}

}  // namespace

namespace efEffect {

CCombo::CCombo(const D3DXVECTOR3& position, float power)
    : CEffect(kNeverDrawnLayer), centre(position + D3DXVECTOR3(0, 0.3f, 0)), power(power) {
  // Member defaults are set before this body runs, so `duration` is already 0.35 and the flash
  // lasts 0.7 s.
  BillboardBuilder(kComboEffectLayer, 2 * duration)
      .at(centre)
      .size(2 * power)
      .colour(0xFFFFFFFF)
      .texture("circle_02")
      .fade(0.1f, 0.7f)
      .spawn_primitive();
  PlaySoundEffect(0, 100, "ef802");
}

bool CCombo::Update(double step) {
  const int32_t sparks = ticks_crossed(localTime, step, 0.02);
  for (int32_t i = 0; i < sparks; ++i) ThrowSpark();
  const int32_t rings = Allowed(ticks_crossed(localTime, step, 0.1), ringsEmitted, kComboRingLimit);
  for (int32_t i = 0; i < rings; ++i) PulseRing();
  ringsEmitted += rings;
  const int32_t bands =
      Allowed(ticks_crossed(localTime, step, 0.07), bandRingsEmitted, kBandRingLimit);
  for (int32_t i = 0; i < bands; ++i) SpreadBandRing();
  bandRingsEmitted += bands;
  // Rings alone decide the end; three bands 0.07 s apart are done sooner than four rings 0.1 s
  // apart.
  return ringsEmitted < kComboRingLimit;
}

void CCombo::ThrowSpark() const {
  const float w = (0.02f + 0.04f * RandomFloatClosed()) * power;
  const float l = (0.8f + 0.8f * RandomFloatClosed()) * power;
  const float k = 0.7f + 0.2f * RandomFloatClosed();
  const float th = 2 * std::numbers::pi_v<float> * RandomFloat();
  const D3DXVECTOR3 out(std::cos(th), 0, std::sin(th));
  const D3DXVECTOR3 from = centre + out * (k * power);
  // The end is 1.25 times as far out as the start and 2 to 3 powers higher. For power 1 and k =
  // 0.8, the streak goes from 0.8 out to 1.0 out.
  const D3DXVECTOR3 to =
      centre + D3DXVECTOR3(1.25f * k * power * out.x, power * (2 + RandomFloatClosed()),
                           1.25f * k * power * out.z);
  // Gives 153 to 255, replacing the alpha in `sparkColour`, which only the band rings use.
  const auto alpha = static_cast<uint32_t>(std::lround((0.6 + 0.4 * RandomFloatClosed()) * 255));
  const double life = (0.4 + 0.2 * RandomDouble01()) * duration;
  BillboardBuilder look(kComboEffectLayer, life);
  look.size(w, l)
      .colour((sparkColour & 0x00FFFFFF) | alpha << 24)
      .texture("effect06")
      .fade(0.2f, 0.8f);
  SpawnAxisStreak(look, from, to, t_lerp);
}

void CCombo::PulseRing() const {
  // A flat ring spreads on the floor while an upright band widens from 0.7 to 1 power and sinks
  // from 4 powers high to nothing.
  SpawnGrowFloorRing(centre, "circle_18", 1.6f * power, ringColour, duration);
  BandRing(kComboEffectLayer, duration,
           {.segments = 12,
            .top = 1.5f,
            .bottom = 1.0f,
            .repeat = 3,
            .colour = ringColour,
            .alphaScale = 0.8f,
            .turn = kBandTurn})
      .at(centre)
      .scale(0.7f * power, 4 * power, 0.7f * power)
      .scale_to(power, 0, power, t_lerp)
      .fade(0.2f, 0.6f, t_pow2)
      .spawn();
}

void CCombo::SpreadBandRing() const {
  // For power 1, V is 2.6: the ground ring grows from 1.248 to 4.16, and the band from 0.78 to 2.6
  // while its height falls from 2 to 0.5.
  const float V = 2.6f * power;
  SpawnGroundRing18(centre, 0.48f * V, 1.6f * V, sparkColour, duration);
  BandRing(kComboEffectLayer, duration,
           {.segments = 24,
            .top = 1.3f,
            .bottom = 1.0f,
            .repeat = 4,
            .colour = sparkColour,
            .alphaScale = 0.625f,
            .turn = kBandTurn})
      .at(centre)
      .scale(0.3f * V, 2 * power, 0.3f * V)
      .scale_to(V, 0.5f * power, V, t_lerp)
      .fade(0.2f, 0.6f, t_pow2)
      .spawn();
}

}  // namespace efEffect

bool CreateCombo(const D3DXVECTOR3& position, float power) {
  if (!UsablePower(power)) return false;
  const bool made = StartTask<efEffect::CCombo>(position, power) != nullptr;
  // These two play even when the task was not made.
  PlaySoundEffect(0, 100, "ef082");
  PlaySoundEffect(0, 100, "ef109");
  return made;
}

// The sizes are not checked here, so callers must pass usable ones; CCombo's come from a power
// already checked by CreateCombo.
CPrimitive* SpawnGroundRing18(const D3DXVECTOR3& position, float from, float to, uint32_t colour,
                              double life) {
  return BillboardBuilder(kComboEffectLayer, life)
      .at(position)
      .size(from)
      .colour(colour)
      .texture("circle_18")
      .grow_to(to, to, t_lerp)
      .fade(0, 0.7f)
      .spawn_primitive();
}
