// The glaciation.
#include "efEffect/glaciation.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "core/random.h"
#include "efEffect/burst_spawners.h"
#include "efEffect/effect_curves.h"
#include "efEffect/effect_spawners.h"
#include "efEffect/effect_task.h"
#include "efEffect/effect_timing.h"
#include "efEffect/effect_values.h"
#include "efEffect/ice_spike.h"
#include "scene/effects/billboard_after_image.h"
#include "scene/effects/effect_model.h"
#include "scene/effects/effect_sound.h"
#include "scene/effects/effect_table.h"

namespace {

// Grows a cluster of ice crystals from one centre and shatters them together. CGlaciation walks a
// fixed table of directions, shooting one crystal with a sparkle per tick while wind rings turn
// around it. Each crystal is given just the time left until the common shatter moment and carries
// ShatterCrystal as its end-of-life callback, with the throw distance stored beside it. The effect
// therefore holds no list of crystals; it ends with its closing sounds once the table is used up
// and that moment has come.
constexpr float kPi = std::numbers::pi_v<float>;
constexpr double kShatterTime = 0.6;
constexpr double kCrystalInterval = 0.01;
constexpr double kWindInterval = 0.1;

// Angles are in radians and y is up. The result has length 1, which ShootCrystal relies on when it
// takes the arcsine of y.
D3DXVECTOR3 FromAngles(float azimuth, float elevation) {
  return {std::cos(azimuth) * std::cos(elevation), std::sin(elevation),
          std::sin(azimuth) * std::cos(elevation)};
}

// The ring rows of the direction table: elevation, count and the azimuth of the first.
struct CrystalRing {
  float elevation;
  int32_t count;
  float firstAzimuth;
};
constexpr CrystalRing kRings[] = {{1.1780972f, 3, 0},
                                  {0.7853982f, 6, 1.0471976f},
                                  {0.3926991f, 9, 0.5235988f},
                                  {0, 6, 0.34906587f}};

// One upright row and rings of 3, 6, 9 and 6 make 25 rows. The row index is not checked against
// the array, so changes to kRings must stay in step with kGlaciationCrystals.
std::array<D3DXVECTOR3, efEffect::kGlaciationCrystals> MakeDirections() {
  std::array<D3DXVECTOR3, efEffect::kGlaciationCrystals> rows{};
  rows[0] = {0, 1, 0};
  size_t row = 1;
  for (const CrystalRing& ring : kRings)
    for (int32_t k = 0; k < ring.count; ++k)
      rows[row++] =
          FromAngles(2 * kPi * float(k) / float(ring.count) + ring.firstAzimuth, ring.elevation);
  return rows;
}

// How far a crystal of power p throws its shards; 0 below 1/17. A power too large for the count
// throws them as far as the count holds.
uint32_t ShardDistance(float power) {
  // Power 0.5 gives 8.5, cut to 8. The clamp comes before the cast because an out-of-range
  // conversion is undefined.
  const double k = std::trunc(double(power) * 17);
  return static_cast<uint32_t>(std::clamp(k, 0.0, 2147483647.0));
}

}  // namespace

namespace efEffect {

const std::array<D3DXVECTOR3, kGlaciationCrystals>& CGlaciation::Directions() {
  static const std::array<D3DXVECTOR3, kGlaciationCrystals> rows = MakeDirections();
  return rows;
}

CGlaciation::CGlaciation(const D3DXVECTOR3& centre, float power)
    : CEffect(kNeverDrawnLayer), centre(centre), power(power) {
  // Called for its side effect: the static table is built now and not while the first crystal is
  // being shot.
  Directions();
  resources_.AddTexture("ice_00");
  resources_.AddTexture("cross_00");
  resources_.AddTexture("wind_00");
}

bool CGlaciation::Update(double step) {
  // Looks at the start of the step, so the step that runs past the shatter time still makes its
  // wind.
  if (localTime - step < kShatterTime) {
    const int32_t swirls = ticks_crossed(localTime, step, kWindInterval);
    for (int32_t i = 0; i < swirls; ++i) TurnWind();
  }
  const int32_t crystals = std::min(ticks_crossed(localTime, step, kCrystalInterval),
                                    kGlaciationCrystals - crystalsEmitted);
  // The counter doubles as the table row, and the cap above keeps it inside the table. At 0.01 s
  // apart the 25 rows are used up after about a quarter of a second.
  for (int32_t i = 0; i < crystals; ++i) ShootCrystal(crystalsEmitted++);
  // Both conditions must be met before the closing sounds. They play once, since the effect
  // returns false straight after them.
  if (crystalsEmitted < kGlaciationCrystals || localTime < kShatterTime) return true;
  PlaySoundEffect(0, 100, "ef095");
  PlaySoundEffect(0, 100, "ef376");
  if (power >= 0.6f) PlaySoundEffect(0, 100, "ef806");
  return false;
}

void CGlaciation::TurnWind() const {
  const double life = 0.7 + 0.2 * RandomFloatClosed();
  // At power 1 the outer radius is about 19 to 28.6. Both rings share it and the life, so they
  // turn as a pair.
  const float o = (0.8f + 0.4f * RandomFloatClosed()) * power * 23.8f;
  SpawnWindRing(centre, 0.4f * o, o, 0xC8FFFFFF, 1, life);
  SpawnWindRing(centre, 0.2f * o, 0.7f * o, 0xC8FFFFFF, 1, life);
}

void CGlaciation::ShootCrystal(int32_t row) const {
  const float width = (0.8f + 0.4f * RandomFloatClosed()) * power * 3;
  const D3DXVECTOR3& d = Directions()[size_t(row)];
  // Steeper crystals are longer: at power 1 a level one measures 12, one at 45 degrees 18 and the
  // upright one 24.
  const float length = (std::asin(d.y) / (kPi / 2) + 1) * power * 12;
  // The life is the time remaining, so a crystal shot at 0.2 s lives 0.4 s and breaks together
  // with the one shot first.
  RingModelBuilder crystal =
      IceSpike(3, kShatterTime - localTime, centre, d, width, length, CrystalGrowCurve);
  const float u0 = 0.1f * RandomFloatClosed();
  const float v0 = 0.1f + 0.2f * RandomFloatClosed();
  crystal.uv_to(u0, v0, 2, 3, t_lerp);
  if (CEffectModel* made = crystal.spawn()) {
    // The distance has to travel with the model, because the callback receives the crystal and
    // nothing of the effect that made it.
    made->afterLife = ShatterCrystal;
    made->afterLifeParameter = ShardDistance(power);
  }
  Sparkle();
}

void CGlaciation::Sparkle() const {
  const float H = 8.5f * power;
  D3DXVECTOR3 r;
  RandomDirection(r);
  const float root = std::sqrt(RandomFloat());
  // The root moves sparkles outward from the middle. At power 1 they lie up to 12.75 from a point
  // 8.5 above the centre.
  const float Q = root * H * (1 + 0.5f * RandomFloatClosed());
  const float size = (2 + 2 * RandomFloatClosed()) * power;
  const double life = 1.5 + 0.7 * RandomFloatClosed();
  SpawnCrossSparkle(centre + D3DXVECTOR3(0, H, 0) + r * Q, size, kPi / 4, 0xFF6464C8, life);
}

}  // namespace efEffect

// A refused power is silent, but a task that could not be started still plays both sounds.
bool CreateGlaciation(const D3DXVECTOR3& position, float power) {
  if (!UsablePower(power)) return false;
  const bool made = StartTask<efEffect::CGlaciation>(position, power) != nullptr;
  PlaySoundEffect(0, 100, "ef376");
  PlaySoundEffect(0, 100, "ef051");
  return made;
}

bool ShatterCrystal(CEffectModel* crystal) {
  ShatterSpike(crystal, "ice_00");
  const uint32_t distance = crystal->afterLifeParameter;
  // Crystals of a power below 1/17 break without throwing streaks.
  if (distance == 0) return false;
  const D3DXVECTOR3 from(crystal->position[0], crystal->position[1], crystal->position[2]);
  for (int k = 0; k < 2; ++k) {
    CrystalStreak streak;
    RandomDirection(streak.direction);
    // For power 1 the distance is 17, so a streak reaches between 11.9 and 22.1.
    streak.reach = (0.7f + 0.6f * RandomFloatClosed()) * float(distance);
    streak.half = 0.6f + 0.6f * RandomFloatClosed();
    streak.life = 0.7 + 0.4 * RandomFloatClosed();
    ThrowCrystalStreak(from, streak, false);
  }
  return false;
}
