// The fire.
#include "efEffect/fire.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "core/random.h"
#include "efEffect/band_rings.h"
#include "efEffect/billboard_builder.h"
#include "efEffect/effect_spawners.h"
#include "efEffect/effect_task.h"
#include "efEffect/effect_timing.h"
#include "efEffect/effect_values.h"
#include "efEffect/smoke_particles.h"
#include "scene/effects/effect_sound.h"
#include "scene/effects/effect_table.h"

namespace {

// Runs a half-second fire as three emitters that share the effect's clock but keep separate
// intervals. Update calls them in turn: smoke flows for as long as the effect lives, while balls
// and rings also count what they have made and stop at a limit. Sizes are fixed in the constructor
// from one scale, which StartFire derives from the power, and the orange and blue creators differ
// in nothing but the colours they pass.
constexpr double kFireLife = 0.5;
constexpr double kSmokeInterval = 0.01;
constexpr double kRingInterval = 0.1;
constexpr int32_t kRingLimit = 2;
constexpr int32_t kParticleLayer = 2;
constexpr int32_t kBallLayer = 3;
const D3DXVECTOR3 kRingRaise(0, 0.1f, 0);

// Power 6 becomes a scale of 1, hence smoke and rings of 3 and balls of 0.45. The sounds add up,
// so power 7 plays four of them, and they play even when the task could not be started.
bool StartFire(const D3DXVECTOR3& position, float power, const efEffect::FireColours& colours) {
  if (!UsablePower(power)) return false;
  const bool made = StartTask<efEffect::CFire>(position, power / 6, colours) != nullptr;
  PlaySoundEffect(0, 100, "ef063");
  PlaySoundEffect(0, 100, "ef064");
  if (power >= 5) PlaySoundEffect(0, 100, "ef704");
  if (power >= 7) PlaySoundEffect(0, 100, "ef703");
  return made;
}

}  // namespace

namespace efEffect {

CFire::CFire(const D3DXVECTOR3& position, float a, const FireColours& colours)
    : CEffect(kNeverDrawnLayer),
      position(position),
      smokeSize(3 * a),
      ringSize(3 * a),
      ballSize(0.45f * a),
      ballSpread(9 * a),
      smokeColour(colours.smoke),
      ballColour(colours.ball) {
  resources_.AddTexture("smoke_00");
}

// The emitters run before the life is tested, so the step that passes half a second still emits.
bool CFire::Update(double step) {
  EmitSmoke(step);
  EmitBalls(step);
  EmitRings(step);
  return localTime < kFireLife;
}

void CFire::EmitSmoke(double step) const {
  const int32_t n = ticks_crossed(localTime, step, kSmokeInterval);
  for (int32_t i = 0; i < n; ++i)
    SpawnSmokeParticle(position, (0.8f + 0.4f * RandomFloat()) * smokeSize, smokeColour, nullptr,
                       false, 5, kParticleLayer, 0.6, 0);
}

void CFire::EmitBalls(double step) {
  if (ballsEmitted >= ballLimit) return;
  // The cap trims a long step to what is left of the limit. With the default interval thirteen
  // balls need 0.455 s, which fits within the fire's life.
  const int32_t n =
      std::min(ticks_crossed(localTime, step, ballInterval), ballLimit - ballsEmitted);
  for (int32_t i = 0; i < n; ++i) ThrowBall();
  ballsEmitted += n;
}

void CFire::EmitRings(double step) {
  // Written as a negated comparison so that a NaN size is turned away along with zero and negative
  // ones.
  if (!(ringSize > 0) || ringsEmitted >= kRingLimit) return;
  const int32_t n =
      std::min(ticks_crossed(localTime, step, kRingInterval), kRingLimit - ringsEmitted);
  for (int32_t i = 0; i < n; ++i) SpreadRing();
  ringsEmitted += n;
}

void CFire::ThrowBall() const {
  // Scales by 2 to the power -53 to bring the number into the range 0 to 1; the life then lies
  // between 1.26 and 1.54 s at the default lifetime.
  const double r = RandomDouble53() * 0x1p-53;
  const double life = (0.9 + 0.2 * r) * ballLifetime;
  const float half = (0.75f + 0.5f * RandomFloat()) * ballSize;
  const float th = 2 * std::numbers::pi_v<float> * RandomFloat();
  // At power 6 the spread is 9, so a ball goes 9 to 18 sideways with a height of 9 to 13.5.
  const float rho = ballSpread * (1 + RandomFloat());
  const float h = ballSpread * (1 + 0.5f * RandomFloat());
  BillboardBuilder(kBallLayer, life)
      .at(position)
      .size(half)
      .colour(ballColour)
      .texture("ball_03")
      .hop({std::cos(th) * rho, h, std::sin(th) * rho}, t_lerp)
      .fade(0.1f, 0.9f)
      .spawn();
}

void CFire::SpreadRing() const {
  const float E = ringSize;
  // At power 6, E is 3 and F is 7.8. The floor circle grows from about 3.7 to 12.5, while the band
  // widens from 2.34 to 7.8 and drops from 6 to 1.5 in the same 0.7 s.
  const float F = 2.6f * E;
  const D3DXVECTOR3 at = position + kRingRaise;
  SpawnFloorCircle(at, 0.48f * F, 1.6f * F, smokeColour, kParticleLayer, 0.7);
  BandRing(kParticleLayer, 0.7,
           {.segments = 24,
            .top = 1.3f,
            .bottom = 1.0f,
            .repeat = 4,
            .colour = smokeColour,
            .alphaScale = 0.625f,
            .turn = 0.15707963f})
      .at(at)
      .scale(0.3f * F, 2 * E, 0.3f * F)
      .scale_to(F, 0.5f * E, F, t_lerp)
      .fade(0.2f, 0.6f, t_pow2)
      .depth_test(false)
      .spawn();
}

}  // namespace efEffect

bool CreateFire(const D3DXVECTOR3& position, float power) {
  return StartFire(position, power, efEffect::kOrangeFire);
}

bool CreateFireBlue(const D3DXVECTOR3& position, float power) {
  return StartFire(position, power, efEffect::kBlueFire);
}
