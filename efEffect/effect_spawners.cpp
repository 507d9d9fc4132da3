// The shared spawners.
#include "efEffect/effect_spawners.h"

#include <cmath>
#include <numbers>

#include "core/random.h"
#include "efEffect/billboard_builder.h"
#include "efEffect/effect_curves.h"
#include "efEffect/effect_values.h"
#include "efEffect/ring_model_builder.h"
#include "scene/effects/effect_texture.h"

namespace {

// Provides ready-made quads, rings and streaks for other effects. A spawner fills a builder with
// start values and tweens, and the closing spawn call makes the object, so settings have to come
// before it. GrowingQuad and RingModel hold the setup that several spawners share and return the
// builder unspawned, leaving the caller to choose depth test, facing and kind of object. Nothing
// is kept between calls; a null or false result tells the caller that nothing usable was made.
constexpr float kTwoPi = 2 * std::numbers::pi_v<float>;
constexpr int32_t kEffectLayer = 3;
const D3DXVECTOR3 kUp{0, 1, 0};

// Sets no start size, so the quad grows from the builder's own default to target, which is used
// for both half sizes.
BillboardBuilder GrowingQuad(const D3DXVECTOR3& position, const char* texture, float target,
                             uint32_t colour, int32_t layer, double life, TweenCurveFn curve) {
  BillboardBuilder quad(layer, life);
  quad.at(position).colour(colour).texture(texture).grow_to(target, target, curve).fade(0, 0.7f);
  return quad;
}

RingModelBuilder RingModel(const D3DXVECTOR3& position, float size, uint32_t inner, uint32_t outer,
                           float repeat, double life) {
  // The ring geometry is fixed at radii 0.5 and 1 and scaled up from nothing, so size is the final
  // outer radius.
  RingModelBuilder ring(kEffectLayer, life);
  ring.at(position)
      .scale(0, 0, 0)
      .row_colours(inner, outer)
      .uv(0, 0, 8, repeat)
      .ring(32, 0.5f, 1.0f)
      .texture("effect06")
      .fade_colour_rows(t_lerp)
      .scale_to(size, size, size, t_sqrt)
      .fade(0, 0.7f);
  return ring;
}

}  // namespace

CBillboard* SpawnGrowBillboard(const D3DXVECTOR3& position, const char* texture, float target,
                               uint32_t colour, int32_t layer, double life) {
  return GrowingQuad(position, texture, target, colour, layer, life, t_sqrt2)
      .depth_test(false)
      .spawn();
}

CBillboard* SpawnGrowBillboardSqrt(const D3DXVECTOR3& position, const char* texture, float target,
                                   uint32_t colour, double life) {
  return GrowingQuad(position, texture, target, colour, kEffectLayer, life, t_sqrt)
      .depth_test(false)
      .spawn();
}

CPrimitive* SpawnGrowFloorRing(const D3DXVECTOR3& position, const char* texture, float target,
                               uint32_t colour, double life) {
  // Unlike the billboard versions this leaves the depth test at the builder's setting.
  return GrowingQuad(position, texture, target, colour, kEffectLayer, life, t_sqrt2)
      .spawn_primitive();
}

CPrimitive* SpawnGrowPrimitiveSqrt(const D3DXVECTOR3& position, const char* texture, float target,
                                   uint32_t colour, const D3DXVECTOR3* axis, double life) {
  // The axis is read during this call, so the caller's vector need not live longer; null gives an
  // upright axis, which lays the quad flat.
  return GrowingQuad(position, texture, target, colour, kEffectLayer, life, t_sqrt)
      .spawn_primitive(axis != nullptr ? *axis : kUp);
}

bool SpawnFloorCircle(const D3DXVECTOR3& position, float from, float to, uint32_t colour,
                      int32_t layer, double life) {
  BillboardBuilder circle(layer, life);
  circle.at(position)
      .size(from)
      .colour(colour)
      .texture("circle_18")
      .depth_test(false)
      .grow_to(to, to, t_lerp)
      .fade(0, 0.7f);
  return circle.spawn_primitive() != nullptr;
}

CPrimitive* SpawnWindRing(const D3DXVECTOR3& position, float from, float to, uint32_t colour,
                          int32_t layer, double life) {
  const float rotation = RandomFloat() * kTwoPi;
  // The random start angle, rate and sign keep rings spawned together from turning in step. The
  // rate's magnitude runs from 0.5 to 1.
  float rate = 0.5f + 0.5f * RandomFloatClosed();
  if ((NextRandom() & 1) == 0) rate = -rate;
  BillboardBuilder ring(layer, life);
  ring.at(position)
      .size(from)
      .angle(rotation)
      .colour(colour)
      .texture("wind_00")
      .grow_to(to, to, t_sqrt)
      .spin(rate, t_lerp)
      .fade(0.2f, 0.6f);
  return ring.spawn_primitive(kUp);
}

CEffectModel* SpawnRingModelFacing(const D3DXVECTOR3& position, float size, uint32_t inner,
                                   uint32_t outer, float repeat, double life) {
  return RingModel(position, size, inner, outer, repeat, life)
      .face_camera()
      .depth_test(false)
      .spawn();
}

CEffectModel* SpawnRingModelFlat(const D3DXVECTOR3& position, float size, uint32_t inner,
                                 uint32_t outer, float repeat, double life) {
  return RingModel(position, size, inner, outer, repeat, life).spawn();
}

bool SpawnShineSet(const D3DXVECTOR3& position, float size, double life) {
  struct Piece {
    const char* texture;
    float half;
    float angle;
    uint32_t colour;
  };
  // The half sizes are multiples of size: a size of 2 gives 1.2, 2.8 and 0.8.
  static constexpr Piece kPieces[] = {{"shine_00", 0.6f, 0, 0xC8C86432},
                                      {"shine_00", 1.4f, 0.1f, 0x64C86432},
                                      {"ball_03", 0.4f, 0, 0xF0C86432}};
  bool textured = false;
  for (const Piece& piece : kPieces) {
    BillboardBuilder shine(kEffectLayer, life);
    shine.at(position)
        .size(piece.half * size)
        .angle(piece.angle)
        .colour(piece.colour)
        .texture(piece.texture)
        .depth_test(false)
        .recolour_to(200 / 255.0f, 50 / 255.0f, 50 / 255.0f, 0, t_lerp);
    const CBillboard* made = shine.spawn();
    textured = made != nullptr && made->texture != nullptr;
  }
  return textured;
}

CBillboard* SpawnThrownBall(const D3DXVECTOR3& position, float half, double life,
                            const D3DXVECTOR3& velocity, float gravity) {
  BillboardBuilder ball(kEffectLayer, life);
  // gravity is a positive downward strength, negated here to become an acceleration along y.
  ball.at(position)
      .size(half)
      .colour(0xC8C86432)
      .texture("ball_03")
      .depth_test(false)
      .ballistic(velocity, {0, -gravity, 0}, t_sqrt)
      .fade(0.2f, 0.8f);
  return ball.spawn();
}

bool CreateBallFlash(const D3DXVECTOR3& position, float size) {
  if (!UsablePower(size)) return false;
  bool made = false;
  for (int i = 0; i < 16; ++i) {
    const double life = 0.35 + 0.15 * RandomDouble01();
    const float half = 0.2f + 0.3f * RandomFloat();
    D3DXVECTOR3 direction;
    RandomDirection(direction);
    // The speed comes to 1.5 to 3 times size, and the next line adds 2.5 times size upward: a size
    // of 2 gives 3 to 6 plus 5. The gravity of 30 does not scale, so larger flashes fly further.
    const float speed = (0.6f + 0.6f * RandomFloat()) * size * 2.5f;
    const D3DXVECTOR3 velocity = direction * speed + D3DXVECTOR3(0, 2.5f * size, 0);
    // The spawn stands left of the or, so it runs for each ball; with made in front, the loop
    // would stop spawning after the first success.
    made = SpawnThrownBall(position, half, life, velocity, 30) != nullptr || made;
  }
  SpawnShineSet(position, size, 0.2);
  return made;
}

bool SpawnHitBurst(int32_t count, const D3DXVECTOR3& position, float power, uint32_t colour,
                   float widthFactor, float lifeFactor, double delay) {
  if (!UsablePower(power)) return false;
  bool made = false;
  for (int32_t i = 0; i < count; ++i) {
    const float t = RandomFloat() * kTwoPi;
    const float length = (0.8f + 0.4f * RandomFloat()) * power;
    // The direction lies in the world's XY plane and uses the same angle t as the quad, so streak
    // and path stay in line. A count of 0 or less skips the loop and returns false.
    const D3DXVECTOR3 along(std::sin(t), std::cos(t), 0);
    // Negative, so the streak travels against along, by 1.2 to 1.8 times power: a power of 10 and
    // k = -1.5 move it 15 units.
    const float k = -1.2f - 0.6f * RandomFloat();
    // delay widens the random range and is not a fixed wait: with a lifeFactor of 1 and a delay of
    // 0.1, streaks start anywhere from 0 to 0.15 s.
    const double wait = (0.05 * lifeFactor + delay) * RandomDouble01();
    BillboardBuilder streak(kEffectLayer, 0.35 * lifeFactor);
    // The streak starts with no length and stretches to full length while narrowing to a third of
    // its width, from 0.21 to 0.07 of length.
    streak.at(position)
        .size(0.21f * length * widthFactor, 0)
        .angle(t)
        .colour(colour)
        .texture("hit2")
        .depth_test(false)
        .grow_to(0.07f * length * widthFactor, length, t_lerp)
        .move_to(position + along * (power * k), t_lerp)
        .fade(0, 0.7f)
        .delay(wait);
    made = streak.spawn_primitive(along, false, true) != nullptr || made;
  }
  return made;
}

CBBAfter* SpawnCrossAfter(uint32_t colour, const D3DXVECTOR3& position, const D3DXVECTOR3& target,
                          float size, double life) {
  BillboardBuilder cross(kEffectLayer, life);
  // The alpha byte is cleared for the start and the colour's own alpha becomes the tween's target.
  // PulseCurve10 then makes the cross blink ten times; starting at the full alpha would leave no
  // difference to pulse over.
  cross.at(position)
      .size(size)
      .colour(colour & 0x00FFFFFF)
      .texture("cross_00")
      .depth_test(false)
      .move_to(target, t_sqrt)
      .alpha_to(AlphaFraction(colour), PulseCurve10);
  return cross.spawn_after(0.1, life);
}

CBillboard* SpawnSparkStreak(const D3DXVECTOR3& position, float length, float width,
                             uint32_t colour, float rotation, float pivotTarget, double life) {
  BillboardBuilder streak(kEffectLayer, life);
  // Starts at 0.7 of the final width and length and grows to the full values while the pivot
  // slides to pivotTarget.
  streak.at(position)
      .size(0.7f * width, 0.7f * length)
      .angle(rotation)
      .colour(colour)
      .uv(0, 0, 0.25f, 1)
      .texture("spark_ball")
      .depth_test(false)
      .grow_to(width, length, t_sqrt)
      .pivot_to(0, pivotTarget, t_sqrt)
      .fade(0.1f, 0.8f);
  return streak.spawn();
}

CBillboard* SpawnSparkConverge(const D3DXVECTOR3& position, float length, float width,
                               uint32_t colour, float rotation, float pivotStart, double life) {
  BillboardBuilder streak(kEffectLayer, life);
  // The reverse of SpawnSparkStreak: it starts at full size, shrinks to 0.4 of it and slides the
  // pivot from pivotStart to 0.4. The v range runs from 1 to 0, turning the texture end for end.
  streak.at(position)
      .size(width, length)
      .pivot(0, pivotStart)
      .angle(rotation)
      .colour(colour)
      .uv(0, 1, 0.25f, 0)
      .texture("spark_ball")
      .depth_test(false)
      .grow_to(0.4f * width, 0.4f * length, t_sqrt)
      .pivot_to(0, 0.4f, t_pow2)
      .fade(0.2f, 0.9f);
  return streak.spawn();
}
