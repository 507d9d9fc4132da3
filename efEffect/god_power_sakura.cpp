// God power and cherry blossoms.
#include "efEffect/god_power_sakura.h"

#include <cmath>
#include <numbers>

#include "core/random.h"
#include "efEffect/billboard_builder.h"
#include "efEffect/effect_task.h"
#include "efEffect/effect_timing.h"
#include "efEffect/effect_values.h"
#include "efEffect/ring_model_builder.h"
#include "efEffect/rotate_attack.h"
#include "efEffect/thrown_sparks.h"
#include "efEffect/thrust.h"
#include "scene/effects/effect_model.h"
#include "scene/effects/effect_sound.h"
#include "scene/effects/effect_table.h"

namespace {
// Runs two timed effects that sit on the never-drawn layer and show themselves through the cones,
// billboards and sparks they spawn. CreateGodPower and CreateSakura screen their arguments and
// start the tasks. From then on Update asks how many intervals the latest step passed, so the
// number of pieces follows time and not the frame rate. Counters kept in the objects cap the
// output across updates, and a false result from Update means the effect is finished.
constexpr double kBallInterval = 0.02;
constexpr double kGodPowerSakuraConeInterval = 0.1;
constexpr double kPetalInterval = 0.01;
constexpr uint32_t kRainbowBalls = 24;
constexpr uint32_t kLateCones = 3;
constexpr int32_t kPetalsPerTick = 10;
// ARGB values of alpha 0x64 (100 of 255), picked by the ball counter modulo 12, so the 24 balls
// run through the table twice.
constexpr uint32_t kRainbow[12] = {0x64FFFFFF, 0x6464FA14, 0x6432C832, 0x646464C8,
                                   0x643232C8, 0x64643296, 0x64969632, 0x64C86432,
                                   0x64C85032, 0x64C83232, 0x64C86496, 0x64FFFFFF};

// A white "effect06" cone along the direction, clear at its first row and at alpha 150 at its last,
// moving and rescaling to (w, h, w) by the curve.
CEffectModel* GodCone(double life, const D3DXVECTOR3& at, float width, float height,
                      const D3DXVECTOR3& direction, const D3DXVECTOR3& to, float endWidth,
                      float endHeight, TweenCurveFn curve) {
  RingModelBuilder cone(3, life);
  cone.ring(32, 1.2f, 0.6f)
      .texture("effect06")
      .at(at)
      .scale(width, height, width)
      .row_colours(0x00FFFFFF, 0x96FFFFFF)
      .fade_alpha_rows(0, 150, t_lerp)
      .uv(0, 0, 3, 1)
      .axis(direction, true)
      .move_to(to, curve)
      .scale_to(endWidth, endHeight, endWidth, curve)
      .fade(0.1f, 0.7f);
  return cone.spawn();
}

// A half-open draw as a double in [0, 1) of 53 bits.
double Random53() { return RandomDouble53() * 0x1p-53; }

}  // namespace

namespace efEffect {

CGodPower::CGodPower(const D3DXVECTOR3& position, const D3DXVECTOR3& direction, float power)
    : CEffect(kNeverDrawnLayer), position(position), direction(direction), power(power) {
  // The parameter hides the member of the same name, so `this->` is needed here and below to get
  // the unit vector; the plain name would still have the caller's length.
  D3DXVec3Normalize(&this->direction, &this->direction);
  if (index == -1) return;
  const float p = power;
  const float c = 3.6f * p;
  // The second cone starts 0.15 s late but lives just as long, so it ends near 0.45 s and overlaps
  // the thrust that begins at 0.3 s. With power 2 a cone narrows from 7.2 to 1.2 while moving 1.2
  // along the direction.
  for (int32_t k = 0; k < 2; ++k)
    Delayed(GodCone(kChargeTime, position, c, -2, this->direction,
                    position + this->direction * (0.6f * p), 0.6f * p, -8, t_sqrt),
            0.15 * k);
  PlaySoundEffect(0, 100, "ef109");
  PlaySoundEffect(0, 100, "ef70z");
}

bool CGodPower::Update(double step) {
  const double t = localTime;
  if (t < kChargeTime) return true;
  const float p = power;
  // True in the one update that passes the charge time, which keeps the spark ring, the thrust and
  // the sounds from repeating.
  if (crosses(t, step, kChargeTime)) {
    SpawnThrustSparkRing(p, position);
    StartTask<CHitThrust2>(position, direction, p / 2, true);
    for (const char* name : {"ef044", "ef048", "ef082", "ef703", "ef931", "ef933"})
      PlaySoundEffect(0, 100, name);
  }
  // A long step can owe several balls at once; the counter carries over between updates and cuts
  // the loop at the cap.
  const int32_t balls_due = ticks_crossed(t, step, kBallInterval);
  for (int32_t k = 0; k < balls_due && balls < kRainbowBalls; ++k, ++balls)
    BillboardBuilder(3, 0.4)
        .texture("ball_02")
        .at(position)
        .size(p)
        .colour(kRainbow[balls % 12])
        .move_to(position + direction * (5 * p), t_lerp)
        .fade(0.1f, 0.7f)
        .depth_test(false)
        .spawn();
  const int32_t cones_due = ticks_crossed(t, step, kGodPowerSakuraConeInterval);
  // These run opposite to the charging cones: they start 0.8 x power ahead, move back to the point
  // and widen sixfold.
  for (int32_t k = 0; k < cones_due && cones < kLateCones; ++k, ++cones)
    GodCone(0.4, position + direction * (0.8f * p), 0.8f * p, -8, direction, position, 4.8f * p, -2,
            t_pow2);
  // Both streams must be complete. At 0.02 s a ball the 24 balls need about 0.48 s, longer than
  // the three cones.
  return !(balls >= kRainbowBalls && cones >= kLateCones);
}

CSakura::CSakura(double delay, const D3DXVECTOR3& position, float baseSize, float burstSize,
                 uint32_t limit)
    : CEffect(kNeverDrawnLayer),
      position(position),
      baseSize(baseSize),
      burstSize(burstSize),
      limit(limit) {
  localTime = -delay;
}

bool CSakura::Update(double step) {
  if (petals >= limit) return false;
  // Ten petals per 0.01 s tick: a step covering two ticks owes 20. The limit may fall inside a
  // batch, so it is tested after each petal.
  const int32_t due = kPetalsPerTick * ticks_crossed(localTime, step, kPetalInterval);
  for (int32_t k = 0; k < due; ++k) {
    Petal();
    if (++petals >= limit) return false;
  }
  return true;
}

// Picks an upward direction, starts the petal one unit along it, then replaces the position and
// size tracks with swinging ones. One draw, r, sets both size and reach, so larger petals also fly
// farther: r = 0 gives factors 0.75 and 0.6, r = 1 gives 1.25 and 0.9.
void CSakura::Petal() const {
  const double L = 2.7 + 0.6 * Random53();
  const float a = 2 * std::numbers::pi_v<float> * RandomFloat();
  const float b = 2 * std::numbers::pi_v<float> * RandomFloat();
  // The absolute sine keeps petals out of the lower half, and the factor 0.7 leans them towards
  // the vertical.
  D3DXVECTOR3 d(0.7f * std::cos(a), std::fabs(std::sin(b)), 0.7f * std::sin(a));
  D3DXVec3Normalize(&d, &d);
  const D3DXVECTOR3 S = position + d;
  const float r = RandomFloat();
  const float s = (0.75f + 0.5f * r) * baseSize;
  CPrimitive* petal = BillboardBuilder(1, L)
                          .texture(texture.c_str())
                          .at(S)
                          .size(s)
                          .angle(2 * std::numbers::pi_v<float> * RandomFloat())
                          .colour(colour)
                          .fade(0, 0.9f)
                          .spawn_primitive();
  if (petal == nullptr) return;
  const float k = (0.6f + 0.3f * r) * burstSize;
  const D3DXVECTOR3 A = S + D3DXVECTOR3(1.3f * d.x, d.y, 1.3f * d.z) * (0.7f * k);
  // The end lies at the full sideways reach, the point before it at 70 % of that. Its height is
  // the absolute 0.1, not an offset from the effect's position.
  const D3DXVECTOR3 B(S.x + 1.3f * k * d.x, 0.1f, S.z + 1.3f * k * d.z);
  const auto phase = static_cast<int32_t>((NextRandom() / 2) % 100);
  petal->positionTrack =
      MotionEvaluator{SwingVec3, {nullptr, phase}, {A.x, A.y, A.z}, {B.x, B.y, B.z}};
  const float tilt = std::numbers::pi_v<float> * (0.6f * RandomFloatClosed() - 0.3f);
  const float sweep = std::numbers::pi_v<float> * (16 * RandomFloatClosed() - 8);
  petal->sizeTrack = MotionEvaluator{SwingVec2, {}, {0, s}, {tilt, sweep}};
}

}  // namespace efEffect

bool CreateGodPower(const D3DXVECTOR3& point, float power, float facing) {
  if (!UsablePower(power) || !std::isfinite(facing)) return false;
  // A level direction: facing 0 looks along +z and a quarter turn along +x.
  const D3DXVECTOR3 direction(std::sin(facing), 0, std::cos(facing));
  return StartTask<efEffect::CGodPower>(point, direction, power) != nullptr;
}

bool CreateSakura(const D3DXVECTOR3& point, float x) {
  if (!UsablePower(x)) return false;
  CreateRotateAttack(point, x);
  // For x = 3 this gives 30 petals a wave, 120 over the four waves; from x = 50 the cap of 500
  // holds.
  const uint32_t limit = ClampedCount(10.0 * x, efEffect::kMostPetals);
  bool made = false;
  for (int32_t i = 0; i < 4; ++i) {
    const bool wave =
        StartTask<efEffect::CSakura>(0.3 * i, point, 0.5f, 1.4f * x, limit) != nullptr;
    if (i == 0) made = wave;
  }
  return made;
}
