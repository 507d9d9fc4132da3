// The shared smoke particles: one swelling, fading puff, and the drift most of them share.
#include "efEffect/smoke_particles.h"

#include <cmath>
#include <numbers>

#include "core/random.h"
#include "efEffect/billboard_builder.h"
#include "efEffect/effect_values.h"
#include "efEffect/random_vectors.h"

namespace {

constexpr float kSmokeParticlesTwoPi = 2 * std::numbers::pi_v<float>;
constexpr int32_t kSmokeLayer = 1;
constexpr int32_t kSmokeParticlesEffectLayer = 3;

// What every puff shares: a textured quad of `half` size swelling to `growth` times it over its
// life, fading in and out.
struct PuffLook {
  int32_t layer;
  double life;
  const char* texture;
  uint32_t colour;
  float half;
  // Relative to the starting half size, so a half of 1 swells to 2.4 whatever the size of the
  // effect.
  float growth = 2.4f;
  float fadeIn = 0.2f, fadeOut = 0.6f;
};

// Nothing appears yet: the caller adds its own motion, angle or delay to the returned builder and
// then spawns it.
BillboardBuilder SwellingPuff(const D3DXVECTOR3& at, const PuffLook& look) {
  BillboardBuilder puff(look.layer, look.life);
  puff.at(at)
      .size(look.half)
      .colour(look.colour)
      .texture(look.texture)
      .grow_to(look.growth * look.half, look.growth * look.half, t_lerp)
      .fade(look.fadeIn, look.fadeOut);
  return puff;
}

// How a drifting puff of size a moves: pushed out horizontally by up to spread x a and braked
// until it turns back, given `rise` sizes of upward speed and (lift + liftJitter r) sizes of upward
// acceleration.
struct DriftLook {
  // All four count in sizes of the puff and in lives, not seconds, so one look suits any size and
  // duration.
  float spread;
  float rise;
  float lift, liftJitter;
};

struct Motion {
  // Per life and per life squared; MoveOverLife must convert them before they reach a builder.
  D3DXVECTOR3 velocity, acceleration;
};

Motion Drift(const DriftLook& look, float a) {
  const float th = kSmokeParticlesTwoPi * RandomFloat();
  const float k = look.spread * RandomFloatClosed();
  Motion m;
  m.velocity = D3DXVECTOR3(std::cos(th), 0, std::sin(th)) * (k * a);
  // Braking is proportional to the sideways speed, so the puff stops after the same share of its
  // life however fast it starts: a factor of -1.3 halts it at 1 / 1.3, about 0.77 of the life, and
  // -1.6 at about 0.63. After that it drifts back.
  m.acceleration = m.velocity * (-1.3f - 0.3f * RandomFloatClosed());
  m.velocity.y = look.rise * a;
  // Replaces the vertical part of the product above, so the upward speed is never braked.
  m.acceleration.y = a * (look.lift + look.liftJitter * RandomFloatClosed());
  return m;
}

// The motion spans the life: velocity per life, acceleration per life squared.
BillboardBuilder& MoveOverLife(BillboardBuilder& puff, const Motion& m, double life) {
  // With a life of 2 s, a velocity of 6 per life becomes 3 per second and an acceleration of 4
  // becomes 1. The path covered over the whole life is therefore the same for short and long
  // lives.
  const auto T = static_cast<float>(life);
  return puff.ballistic(m.velocity / T, m.acceleration / (T * T), t_lerp);
}

}  // namespace

CBillboard* SpawnSmokeParticle(const D3DXVECTOR3& position, float size, uint32_t colour,
                               const D3DXVECTOR3* wind, bool depthTest, float spread, int32_t layer,
                               double life, double start) {
  // Both are checked before any random number is drawn or a builder made; callers get null for an
  // unusable size or spread.
  if (!UsablePower(size) || !UsablePower(spread)) return nullptr;
  const float half = (0.4f + 0.2f * RandomFloatClosed()) * size;
  const float angle = kSmokeParticlesTwoPi * RandomFloatClosed();
  Motion m = Drift({.spread = spread, .rise = 1, .lift = 5, .liftJitter = 3}, size);
  // The wind is added before the conversion, so it too counts per life and is not scaled by size.
  // Its brake of 0.8 against a speed of 2 would need 2.5 lives to stop it, so within one life the
  // wind's share never turns back.
  if (wind != nullptr) {
    m.velocity += *wind * 2;
    m.acceleration -= *wind * 0.8f;
  }
  BillboardBuilder puff = SwellingPuff(
      position,
      {.layer = layer, .life = life, .texture = "smoke_00", .colour = colour, .half = half});
  puff.angle(angle).depth_test(depthTest).delay(-start).masks(1, 1);
  return MoveOverLife(puff, m, life).spawn();
}

CBillboard* SpawnDefaultSmoke(uint32_t colour, const D3DXVECTOR3& position, float size,
                              double life) {
  // The plain case: no wind, depth tested, a spread of 2 sizes and a start of 0.
  return SpawnSmokeParticle(position, size, colour, nullptr, true, 2, kSmokeParticlesEffectLayer,
                            life, 0);
}

CBillboard* SpawnBreathPuff(const D3DXVECTOR3& position, float size, uint32_t colour, int32_t layer,
                            double life) {
  if (!UsablePower(size)) return nullptr;
  const float half = (0.4f + 0.2f * RandomFloatClosed()) * size;
  // With no upward speed at the start, the puff first slides sideways and rises only as the
  // acceleration builds up, far more gently than the smoke above.
  const Motion m = Drift({.spread = 2, .rise = 0, .lift = 1.5f, .liftJitter = 0.5f}, size);
  BillboardBuilder puff = SwellingPuff(
      position, {.layer = layer, .life = life, .texture = "smoke", .colour = colour, .half = half});
  return MoveOverLife(puff, m, life).spawn();
}

CBillboard* SpawnHeartParticle(const D3DXVECTOR3& position, float size, double life) {
  if (!UsablePower(size)) return nullptr;
  const float r = RandomFloatClosed();
  D3DXVECTOR3 offset;
  RandomDirection(offset);
  offset *= r * size;
  // Folds directions below the position upwards, so hearts start level with it or higher.
  offset.y = std::fabs(offset.y);
  const float half = (0.4f + 0.2f * RandomFloatClosed()) * size;
  // Stays zero when the random distance is 0, as such an offset has no direction to normalise;
  // that heart swells on the spot.
  D3DXVECTOR3 outward(0, 0, 0);
  if (D3DXVec3Length(&offset) > 0) D3DXVec3Normalize(&outward, &offset);
  const D3DXVECTOR3 from = position + offset;
  // The heart goes on along the line from the position through its start, by 2 sizes or more.
  const D3DXVECTOR3 to = from + outward * ((2 + 2 * RandomFloatClosed()) * size);
  return SwellingPuff(from, {.layer = kSmokeParticlesEffectLayer,
                             .life = life,
                             .texture = "heart_01",
                             .colour = 0xA0C85A78,
                             .half = half})
      .move_to(to, t_lerp)
      .spawn();
}

CBillboard* SpawnSmokeBurstParticle(const D3DXVECTOR3& position, float size, float spread,
                                    double life) {
  if (!UsablePower(size) || !UsablePower(spread)) return nullptr;
  const float half = (0.8f + 0.4f * RandomFloatClosed()) * size;
  const float angle = kSmokeParticlesTwoPi * RandomFloatClosed();
  D3DXVECTOR3 offset;
  // Here the spread is a distance as given, not a multiple of the size as in Drift.
  RandomFlatVector(offset, spread);
  const D3DXVECTOR3 from = position + offset;
  // Straight up by a share of the size, with no sideways motion.
  const D3DXVECTOR3 to = from + D3DXVECTOR3(0, size * (0.9f + 0.5f * RandomFloatClosed()), 0);
  // The start is about twice as large as for the other puffs, so the growth is held to 1.4 in
  // place of the usual 2.4.
  return SwellingPuff(from, {.layer = kSmokeLayer,
                             .life = life,
                             .texture = "smoke_00",
                             .colour = 0x40FFFFFF,
                             .half = half,
                             .growth = 1.4f})
      .angle(angle)
      .move_to(to, t_lerp)
      .spawn();
}

bool SpawnSmokeCloud(const D3DXVECTOR3& position, float size, uint32_t colour,
                     const D3DXVECTOR3* extraVelocity, bool depthTest, double startAge,
                     double lifeDivisor) {
  // Only the size is checked. The caller must pass a divisor above 0; 2 halves the lives to
  // between 0.4 and 0.6 s.
  if (!UsablePower(size)) return false;
  // A shared random turn, from which the three puffs leave 120 degrees apart, so the cloud spreads
  // evenly but faces differently each time.
  const float base = RandomFloatClosed() * kSmokeParticlesTwoPi;
  bool made = false;
  for (int i = 0; i < 3; ++i) {
    const float half = (0.4f + 0.2f * RandomFloat()) * size;
    const float rotation = RandomFloat() * kSmokeParticlesTwoPi;
    const double life = (0.8 + 0.4 * RandomDouble01()) / lifeDivisor;
    const float q = base + float(i) * kSmokeParticlesTwoPi / 3;
    const float speed = 1.5f + RandomFloat();
    // This velocity goes to the builder without MoveOverLife, so it is not divided by the life and
    // a shorter life means a shorter path. The extra velocity is added as it is, without regard to
    // size.
    D3DXVECTOR3 velocity = D3DXVECTOR3(std::cos(q), 0, std::sin(q)) * (speed * size);
    if (extraVelocity != nullptr) velocity += *extraVelocity;
    const D3DXVECTOR3 lift(0, 3 * RandomFloat() * size, 0);
    // Shifts a random quarter turn to either side of zero: 0.75 gives 67.5 - 45 = 22.5 degrees.
    const float turn =
        RandomFloat() * std::numbers::pi_v<float> / 2 - std::numbers::pi_v<float> / 4;
    BillboardBuilder puff = SwellingPuff(position, {.layer = kSmokeLayer,
                                                    .life = life,
                                                    .texture = "smoke_00",
                                                    .colour = colour,
                                                    .half = half,
                                                    .fadeOut = 0.7f});
    puff.angle(rotation)
        .depth_test(depthTest)
        .ballistic(velocity, lift, t_lerp)
        .turn_to(rotation + turn, t_lerp)
        .delay(-startAge);
    // The spawn stands first because || would skip it once made is true, leaving a single puff.
    made = puff.spawn() != nullptr || made;
  }
  return made;
}

CBillboard* SpawnSmokePuff(const D3DXVECTOR3& position, float size) {
  if (!UsablePower(size)) return nullptr;
  const float half = (0.4f + 0.2f * RandomFloatClosed()) * size;
  const double life = 0.7 + 0.2 * RandomDouble01();
  // No motion is set, so the puff swells to twice its half size where it stands; callers that want
  // an offset put it into the position.
  return SwellingPuff(position, {.layer = kSmokeLayer,
                                 .life = life,
                                 .texture = "smoke",
                                 .colour = 0xA0F0F0F0,
                                 .half = half,
                                 .growth = 2,
                                 .fadeIn = 0.15f,
                                 .fadeOut = 0.7f})
      .spawn();
}
