// The healing effect.
#include "efEffect/healing.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <numbers>

#include "core/random.h"
#include "efEffect/billboard_builder.h"
#include "efEffect/burst_spawners.h"
#include "efEffect/effect_curves.h"
#include "efEffect/effect_task.h"
#include "efEffect/effect_timing.h"
#include "efEffect/effect_values.h"
#include "scene/effects/effect_sound.h"
#include "scene/effects/effect_table.h"

namespace {
// Plays a healing in stages from one task that spawns its crosses and sparkles as separate
// billboards. StartHealingVariant turns a variant into numbers, and StartHealing checks the size
// and starts CHealing. Update then emits the double spiral up to 7/15 s, fires the burst once as
// that moment passes, and either ends or goes on to the afterglow, which counts on its own clock.
// The intensity scales the alpha of new crosses, and zero stops the task.
constexpr double kSpiralTick = 1.0 / 150, kSpiralEnd = 7.0 / 15, kAfterglowTick = 0.05;
constexpr int32_t kBurstCrosses = 32;
constexpr double kCrossAgeRate = 1.5;
constexpr double kFlashLife = 0.8333;

// Variants 2 to 6; any other is the plain look.
constexpr std::array<efEffect::HealingLook, 5> kStrongerLooks = {{
    {0.9f, 0, 0},
    {1.0f, 2, 0},
    {1.0f, 4, 0},
    {1.0f, 4, 3.0f},
    {1.0f, 6, 3.6f},
}};
constexpr efEffect::HealingLook kPlainLook{0.7f, 0, 0};

// The default healing colour has alpha 0, because the crosses get their alpha from a separate
// track; the sparkles take theirs from the colour and need it filled in.
uint32_t HealingOpaque(uint32_t colour) { return colour | 0xFF000000; }

}  // namespace

namespace efEffect {

HealingLook HealingVariant(int32_t variant) {
  // This range test also guards the table index: variant 2 reads entry 0 and variant 6 entry 4.
  if (variant < 2 || variant > 6) return kPlainLook;
  return kStrongerLooks[variant - 2];
}

CHealing::CHealing(const D3DXVECTOR3& position, float radius, float height, float crossScale,
                   int32_t afterglowTicks, float flashSize)
    : CEffect(kNeverDrawnLayer),
      position(position),
      radius(radius),
      height(height),
      crossScale(crossScale),
      afterglowTicks(afterglowTicks),
      flashSize(flashSize) {
  for (const char* texture : {"cross_00", "cross_01", "circle_01"}) resources.AddTexture(texture);
  // `sound` still has its default of true here, so clearing it later can silence just the sound at
  // the end of the spiral.
  if (sound) PlaySoundEffect(0, 100, "ef071");
}

void CHealing::SetPosition(const float* point) { position = {point[0], point[1], point[2]}; }

void CHealing::SetAlpha(int32_t value) { intensity = value; }

bool CHealing::Update(double step) {
  if (intensity == 0) return false;
  // The afterglow clock leaves zero on its first step, which shuts the spiral off. In the update
  // that passes the spiral's end the spiral runs first, so its last crosses are still made.
  if (afterglowTime == 0) Spiral(localTime, step);
  if (crosses(localTime, step, kSpiralEnd)) {
    Burst();
    // With no afterglow ticks the task ends right after the burst, so a flash size has no effect
    // unless there are ticks too.
    if (afterglowTicks == 0) return false;
    if (flashSize > 0) {
      SpawnCrossSparkle(position + D3DXVECTOR3(0, height / 2, 0), flashSize,
                        std::numbers::pi_v<float> / 4, HealingOpaque(colour), kFlashLife);
    }
    if (sound) PlaySoundEffect(0, 100, flashSize > 0 ? "ef112" : "ef108");
  }
  if (afterglowTicks > 0 && localTime >= kSpiralEnd && Afterglow(step)) return false;
  return true;
}

// Emits two crosses on opposite sides of the axis per tick, about 70 ticks in all. The pair makes
// two turns while climbing to `height`, and the radius shrinks as the fourth root of what remains:
// halfway up it is still 0.84 of the full radius, and it closes to zero at the top.
void CHealing::Spiral(double t, double step) const {
  const int32_t ticks = ticks_crossed(t, step, kSpiralTick);
  for (int32_t i = 0; i < ticks; ++i) {
    // Ticks are spread back over the step, so a slow frame still draws a smooth curve. The clamp
    // matters: past the end 1 - u would be negative and pow would return NaN.
    const double tau = std::min(t - step + i * kSpiralTick, kSpiralEnd);
    const auto u = static_cast<float>(tau / kSpiralEnd);
    const float w = 4 * std::numbers::pi_v<float> * u;
    const float r = radius * std::pow(1 - u, 0.25f);
    const D3DXVECTOR3 centre = position + D3DXVECTOR3(0, u * height, 0);
    const D3DXVECTOR3 offset(std::cos(w) * r, 0, std::sin(w) * r);
    SpawnCross(centre - offset);
    SpawnCross(centre + offset);
  }
}

float CHealing::CrossAlpha() const {
  // The random level is 128 to 254, so at intensity 200 the result lies between about 0.39 and
  // 0.78.
  return static_cast<float>((NextRandom() % 127 + 128) * intensity) / 255 / 255;
}

void CHealing::SpawnCross(const D3DXVECTOR3& at) const {
  const double life = 2 * (0.5 + 0.3 * RandomFloatClosed());
  const float size = (0.4f + 0.6f * RandomFloatClosed()) * crossScale;
  const float angle = 2 * std::numbers::pi_v<float> * RandomFloatClosed();
  BillboardBuilder cross(3, life);
  cross.at(at).size(size).colour(colour).angle(angle).texture("cross_00");
  // The spiral climbs, but each cross sinks by 1 to 2 units during its own life.
  cross.move_to(at - D3DXVECTOR3(0, 1 + RandomFloatClosed(), 0), t_pow2);
  const float sign = (NextRandom() & 1) != 0 ? -1.0f : 1.0f;
  // Turns by half to one full turn, in either sense.
  cross.turn_to(angle + sign * (2 * std::numbers::pi_v<float> -
                                std::numbers::pi_v<float> * RandomFloatClosed()),
                t_lerp);
  cross.alpha_to(CrossAlpha(), PulseCurve10);
  if (CBillboard* made = cross.spawn()) made->timeScale = kCrossAgeRate;
}

void CHealing::Burst() const {
  const D3DXVECTOR3 top = position + D3DXVECTOR3(0, height, 0);
  for (int32_t i = 0; i < kBurstCrosses; ++i) SpawnBurstCross(top);
}

void CHealing::SpawnBurstCross(const D3DXVECTOR3& at) const {
  const float size = (0.4f + 0.6f * RandomFloatClosed()) * crossScale;
  const float angle = 2 * std::numbers::pi_v<float> * RandomFloatClosed();
  const double life = 2 * (0.5 + 0.3 * RandomFloatClosed());
  const float speed = radius * RandomFloatClosed();
  const float heading = 2 * std::numbers::pi_v<float> * RandomFloat();
  // Upward speeds of 5 to 8 against a pull of 10 carry a cross 1.25 to 3.2 above the top before it
  // falls.
  const D3DXVECTOR3 velocity(std::cos(heading) * speed, 5 + 3 * RandomFloatClosed(),
                             std::sin(heading) * speed);
  BillboardBuilder cross(3, life);
  cross.at(at).size(size).colour(colour).angle(angle).texture("cross_00");
  cross.ballistic(velocity, D3DXVECTOR3(0, -10, 0), t_lerp);
  cross.alpha_to(CrossAlpha(), PulseCurve10);
  if (CBillboard* made = cross.spawn()) made->timeScale = kCrossAgeRate;
}

// A tick makes two sparkles, one per scale, but counts once, so four ticks give eight. The last
// tick returns at once, dropping ticks still owed by a long step.
bool CHealing::Afterglow(double step) {
  afterglowTime += step;
  const D3DXVECTOR3 middle = position + D3DXVECTOR3(0, height / 2, 0);
  for (int32_t n = ticks_crossed(afterglowTime, step, kAfterglowTick); n > 0; --n) {
    for (const float scale : {2.6f, 4.0f}) {
      const double life = (0.5 * RandomDouble52() * 0x1p-52 + 1) / 1.5;
      const float g = 2 * std::numbers::pi_v<float> * RandomFloat();
      const float e = 2 * std::numbers::pi_v<float> * RandomFloat();
      // Unit length for any pair of angles, so `reach` alone sets the distance, 0.7 to 1.5 radii.
      const D3DXVECTOR3 direction(std::cos(e) * std::cos(g), std::sin(e),
                                  std::cos(e) * std::sin(g));
      const float reach = (0.7f + 0.8f * RandomFloatClosed()) * radius;
      const float size = (0.4f + 0.4f * RandomFloatClosed()) * scale * crossScale;
      SpawnCrossSparkle(middle + direction * reach, size, std::numbers::pi_v<float> / 4,
                        HealingOpaque(colour), life);
    }
    if (++afterglowTicksDone >= afterglowTicks) return true;
  }
  return false;
}

}  // namespace efEffect

efEffect::CHealing* StartHealing(const D3DXVECTOR3& point, float radius, float height,
                                 float crossScale, int32_t afterglowTicks, float flashSize) {
  // Radius and height are screened here; the other values pass through as given.
  if (!UsablePower(radius) || !UsablePower(height)) return nullptr;
  return StartTask<efEffect::CHealing>(point, radius, height, crossScale, afterglowTicks,
                                       flashSize);
}

efEffect::CHealing* StartHealingVariant(const D3DXVECTOR3& point, float radius, float height,
                                        int32_t variant) {
  const efEffect::HealingLook look = efEffect::HealingVariant(variant);
  // The flash grows with the spiral: variant 6 at radius 2 gives 7.2.
  return StartHealing(point, radius, height, look.crossScale, look.afterglowTicks,
                      look.flashFactor * radius);
}
