// The parts of the common hit effects.
#include "efEffect/hit_parts.h"

#include <algorithm>
#include <numbers>

#include "core/random.h"
#include "efEffect/billboard_builder.h"
#include "efEffect/effect_spawners.h"
#include "efEffect/effect_values.h"

namespace {

// Builds the billboards of common hit effects from independent functions that keep no state
// between calls. The hit flash and the ball streaks are the same routine given a different look;
// the slash, the ball fountain and the rings have their own. Sizes are screened first, and a
// refused one returns false before anything is spawned. After that, random draws and start delays
// spread the pieces out, and the flash, streak, slash and ball functions report true if at least
// one piece was made.
constexpr float kHitPartsTwoPi = 2 * std::numbers::pi_v<float>;
constexpr int32_t kHitPartsEffectLayer = 3;

// What sets the hit flash and the ball streaks apart.
struct HitPartsStreakLook {
  const char* texture;
  float widthScale;
  float lengthScale;
};

// Each streak starts with no length, then stretches while thinning to a third of its width. For
// width 1 and length 2 it begins 1.4 to 2.1 wide and ends 0.8 to 1.2 long.
bool SpawnStreaks(const HitPartsStreakLook& look, int32_t count, const D3DXVECTOR3& position,
                  float width, float length, uint32_t colour, float life, double delay) {
  if (!UsablePower(width) || !UsablePower(length)) return false;
  bool made = false;
  for (int32_t i = 0; i < count; ++i) {
    const float w = (1.4f + 0.7f * RandomFloat()) * width * look.widthScale;
    const float h = (0.4f + 0.2f * RandomFloat()) * length * look.lengthScale;
    const float angle = kHitPartsTwoPi * RandomFloat();
    D3DXVECTOR3 direction;
    RandomDirection(direction);
    // Negative, so the streak travels against its random direction, by 1.2 to 1.8 lengths.
    const float k = -1.2f - 0.6f * RandomFloat();
    const double wait = 0.05 * life * RandomDouble01() + delay;
    BillboardBuilder streak(kHitPartsEffectLayer, 0.35 * life);
    streak.at(position)
        .size(w, 0)
        .angle(angle)
        .colour(colour)
        .texture(look.texture)
        .depth_test(false)
        .grow_to(w / 3, h, t_lerp)
        .move_to(position + direction * (length * k), t_lerp)
        .fade(0, 0.8f)
        .delay(wait);
    // The spawn must stand left of `||`; with `made` first, short-circuiting would stop spawning
    // after the first success. The same order is used in the functions below.
    made = streak.spawn_primitive(direction, false, true) != nullptr || made;
  }
  return made;
}

}  // namespace

bool CreateHitFlash(const D3DXVECTOR3& position, float width, float length, uint32_t colour,
                    float life, double delay) {
  return SpawnStreaks({"hit2", 1, 1}, 12, position, width, length, colour, life, delay);
}

bool SpawnBallStreaks(int32_t count, const D3DXVECTOR3& position, float width, float length,
                      uint32_t colour, float life, double delay) {
  return SpawnStreaks({"ball_03", 0.5f, 1.7f}, count, position, width, length, colour, life, delay);
}

bool SpawnSlashFlash(const D3DXVECTOR3& position, float size, float angle, uint32_t colour1,
                     uint32_t colour2, float stretch, bool sideStreaks, double delay) {
  if (!UsablePower(size) || !UsablePower(stretch)) return false;
  // Returns a fresh builder by value with the shared settings, so what one part adds does not
  // reach the next.
  auto slash = [&](uint32_t colour) {
    BillboardBuilder part(kHitPartsEffectLayer, 0.2);
    part.at(position).angle(angle).colour(colour).depth_test(false).delay(delay);
    return part;
  };
  bool made = slash(colour1)
                  .size(0.3f * size * stretch, 0)
                  .texture("ball_03")
                  .grow_to(0, 5 * size, t_lerp)
                  .fade(0.1f, 0.7f)
                  .spawn() != nullptr;
  // Stretch above 1 widens the glows by 30 % of the excess but lengthens them in full: size 1,
  // stretch 2 and factor 0.9 give 1.17 by 1.8.
  const float m = stretch > 1 ? 1 + (stretch - 1) * 0.3f : 1;
  struct Glow {
    const char* texture;
    float f;
  };
  for (const Glow& glow : {Glow{"ball_02", 0.4f}, Glow{"ball_02", 0.9f}, Glow{"hit1", 1.2f}}) {
    made = slash(colour2)
                   .texture(glow.texture)
                   .grow_to(glow.f * size * m, glow.f * size * stretch, t_sqrt)
                   .fade(0, 0.7f)
                   .spawn() != nullptr ||
           made;
  }
  if (!sideStreaks) return made;
  for (int i = 0; i < 2; ++i) {
    made = slash(HalfAlpha(colour2))
                   .size(0.3f * size * stretch, 0)
                   .pivot(0, 2.5f + 0.5f * i)
                   .texture("hit2")
                   .grow_to(0.1f * size * stretch, 1.5f * size, t_lerp)
                   .fade(0, 0.7f)
                   .delay(0.05 * i + delay)
                   .spawn() != nullptr ||
           made;
  }
  return made;
}

// The clamped power sets the ball size alone; speed and gravity use the raw value. Gravity is 13
// at power 2 and levels off at 33 from power 4 on, so strong hits throw faster balls that also
// drop sooner.
bool CreateBallBillboard(const D3DXVECTOR3& position, float power) {
  if (!UsablePower(power)) return false;
  const float b = std::clamp(power, 1.5f, 4.5f);
  const float gravity = 33 - std::max(0.0f, 10 * (4 - power));
  bool made = false;
  for (int i = 0; i < 16; ++i) {
    const float g = (0.05f + 0.07f * RandomFloat()) * b;
    const double life = 0.25 + 0.1 * RandomDouble01();
    D3DXVECTOR3 direction;
    RandomDirection(direction);
    const float speed = (0.6f + 0.6f * RandomFloat()) * power * 3;
    // The added upward speed lifts the random spread into a fountain.
    const D3DXVECTOR3 velocity = direction * speed + D3DXVECTOR3(0, 3 * power, 0);
    made = SpawnThrownBall(position, g, life, velocity, gravity) != nullptr || made;
  }
  return made;
}

bool CreateCircleRings(const D3DXVECTOR3& position, float size, uint32_t colour, int32_t count,
                       float shineScale) {
  if (!UsablePower(size) || !UsablePower(shineScale)) return false;
  // Layer 3 always has a manager, so the shines and rings are always made.
  SpawnShineSet(position, 1.5f * size * shineScale, 0.2);
  SpawnShineSet(position, 2 * size * shineScale, 0.2);
  const uint32_t faint = HalfAlpha(colour);
  for (const auto& [texture, scale] :
       {std::pair{"circle_11", 1.5f}, std::pair{"circle_30", 2.8f}}) {
    for (int32_t i = 0; i < count; ++i) {
      CBillboard* ring = SpawnGrowBillboardSqrt(position, texture, scale * size, faint, 0.3);
      // Rings of one texture start 0.05 s apart by negative ages: a count of 3 gives 0, -0.05 and
      // -0.1. A count of 0 leaves just the shines.
      if (ring != nullptr) ring->localTime = -0.05 * i;
    }
  }
  return true;
}
