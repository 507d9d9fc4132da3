// The thrown sparks.
#include "efEffect/thrown_sparks.h"

#include <cmath>
#include <numbers>

#include "core/random.h"
#include "efEffect/billboard_builder.h"
#include "efEffect/effect_spawners.h"
#include "efEffect/effect_values.h"

namespace {

// Throws sparks out of a point. The balls go through ThrowSpark, which turns a description of
// distances along a direction into one moving, fading billboard; the spawners draw the random
// values, and a field they leave out keeps its default, such as a start at the point itself. The
// streak ring uses its own spawner and delays each streak afterwards. The group spawners carry on
// after a failure and report whether the whole set was made.
constexpr int32_t kThrownSparksEffectLayer = 3;
constexpr float kThrownSparksTwoPi = 2 * std::numbers::pi_v<float>;

// A colour's RGB with the alpha byte `alpha`.
uint32_t WithAlphaByte(uint32_t rgb, uint32_t alpha) { return (rgb & 0x00FFFFFF) | alpha << 24; }

}  // namespace

// The direction is used as given, without normalising, so `from` and `to` are true distances only
// when it has length 1.
CBillboard* ThrowSpark(const D3DXVECTOR3& point, const SparkThrow& spark) {
  BillboardBuilder ball(kThrownSparksEffectLayer, spark.life);
  ball.at(point + spark.direction * spark.from)
      .size(spark.half)
      .colour(spark.colour)
      .texture(spark.texture)
      .depth_test(spark.depthTest)
      .delay(spark.delay)
      .move_to(point + spark.direction * spark.to, spark.move)
      .fade(spark.fadeIn, spark.fadeOut);
  // Zero counts as a size to reach and shrinks the spark to nothing; only a negative value leaves
  // the size alone.
  if (spark.grownHalf >= 0) ball.grow_to(spark.grownHalf, spark.grownHalf, t_sqrt);
  return ball.spawn();
}

CBillboard* SpawnSparkBall(const D3DXVECTOR3& point, float reach, float half, uint32_t colour,
                           bool depthTest, double life) {
  // The remainder is 0 to 126, which gives an alpha of 128 to 254. The draws run in a fixed order
  // of alpha, texture, direction and reach, since braced initialisers are evaluated left to right;
  // reordering them changes what each one receives.
  const uint32_t alpha = 128 + NextRandom() % 127;
  const char* texture = (NextRandom() & 1) != 0 ? "ball_05" : "ball_03";
  D3DXVECTOR3 direction;
  RandomDirection(direction);
  return ThrowSpark(point, {.texture = texture,
                            .life = life,
                            .colour = WithAlphaByte(colour, alpha),
                            .direction = direction,
                            .to = reach * (0.8f + 0.4f * RandomFloatClosed()),
                            .half = half,
                            .fadeIn = 0.4f,
                            .fadeOut = 0.65f,
                            .depthTest = depthTest});
}

bool SpawnShearSparks(const D3DXVECTOR3& point, float x) {
  bool made = true;
  for (int32_t i = 0; i < 24; ++i) {
    const double life = 0.3 + 0.2 * RandomFloatClosed();
    // Between 0.21 and 0.49 whatever x is; only the reach follows x, and x = 2 gives 1.8 to 3.6.
    const float half = 0.7f * (0.3f + 0.4f * RandomFloatClosed());
    const uint32_t alpha = 128 + NextRandom() % 127;
    D3DXVECTOR3 direction;
    RandomDirection(direction);
    const float reach = 1.5f * x * (0.6f + 0.6f * RandomFloatClosed());
    // The throw stands on the right of &=, so it happens even when an earlier one failed.
    made &= ThrowSpark(point, {.texture = "ball_03",
                               .life = life,
                               .colour = WithAlphaByte(0xC83232, alpha),
                               .direction = direction,
                               .to = reach,
                               .half = half,
                               .fadeIn = 0.2f,
                               .fadeOut = 0.8f}) != nullptr;
  }
  return made;
}

bool SpawnBurstSparks(const D3DXVECTOR3& point, float a) {
  bool made = true;
  for (int32_t i = 0; i < 32; ++i) {
    D3DXVECTOR3 direction;
    RandomDirection(direction);
    // The square root crowds the sparks toward the outside: a draw of 0.25 already gives half the
    // full reach. At a = 10 that is 4, flown from 2 to 3.6.
    const float reach = std::sqrt(RandomFloatClosed()) * 0.8f * a;
    // The final half size, 0.15 to 1.2; the spark starts at half of it.
    const float k = 0.15f + 1.05f * RandomFloatClosed();
    made &= ThrowSpark(point, {.texture = "ball_02",
                               .life = 0.4,
                               .colour = 0xC86464C8,
                               .direction = direction,
                               .from = 0.5f * reach,
                               .to = 0.9f * reach,
                               .move = t_lerp,
                               .half = 0.5f * k,
                               .grownHalf = k,
                               .fadeIn = 0.1f,
                               .fadeOut = 0.7f,
                               .delay = 0.2 * RandomDouble01()}) != nullptr;
  }
  return made;
}

bool SpawnThrustSparkRing(float power, const D3DXVECTOR3& point) {
  bool made = true;
  for (int32_t i = 0; i < 24; ++i) {
    // The factors come to 0.84 to 1.365 times the power, and the width below is 0.2 to 2 percent
    // of that, so the streaks stay needle-thin at any power.
    const float length = (1.6f + 0.9999999f * RandomFloatClosed()) * 1.5f * 0.35f * power;
    const float width = length * (0.002f + 0.018f * RandomFloatClosed());
    // An alpha of 160 to 239.
    const uint32_t colour = WithAlphaByte(0xFFFFFF, 160 + NextRandom() % 80);
    const float angle = kThrownSparksTwoPi * RandomFloatClosed();
    const float pivot = 2.7f + 0.5f * RandomFloatClosed();
    const double life = 0.4 + 0.1 * RandomDouble01();
    CBillboard* streak = SpawnSparkStreak(point, length, width, colour, angle, pivot, life);
    // The streak goes straight into Delayed, and it is the pointer coming back from there that
    // decides whether it counts as made.
    made &= Delayed(streak, 0.2 * RandomDouble01()) != nullptr;
  }
  return made;
}
