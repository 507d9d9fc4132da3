// The link markers' aura and fountain.
#include "efEffect/ring_pulse.h"

#include <cmath>
#include <numbers>

#include "core/random.h"
#include "efEffect/axis_streak.h"
#include "efEffect/band_rings.h"
#include "efEffect/billboard_builder.h"
#include "efEffect/effect_timing.h"
#include "efEffect/effect_values.h"
#include "scene/effects/effect_sound.h"

namespace {

// Makes a marker's repeating aura and its closing fountain out of short-lived quads, bands and
// streaks. The aura keeps no state: the caller passes its clock and the last step, and each layer
// works out from them how many of its own ticks were crossed, so the layers stay independent of
// the frame rate. The fountain is made in one call and spread over time by start delays. Both
// share the random streak and its look, and both refuse a size that UsablePower rejects before
// drawing any random number.
constexpr float kRingPulseTwoPi = 2 * std::numbers::pi_v<float>;
constexpr uint32_t kLinkBlue = 0x901420F0;
constexpr int32_t kSprayRounds = 60;

// A streak rising from a circle of about `size` round the point: where it starts, the point it
// rises toward, and its width.
struct RisingStreak {
  D3DXVECTOR3 from, toward;
  float width;
};

// Draws width, radius, angle and height in separate statements, so the order of the draws is
// fixed. The streak starts 0.9 to 1 sizes out at the height of the point and aims 1.25 times as
// far out and 1.8 to 2.7 sizes up. For size 2 with k at 1 and a height draw of 0.5, it starts at
// radius 2 and aims at radius 2.5, 4.5 up.
RisingStreak DrawRisingStreak(const D3DXVECTOR3& p, float size) {
  const float X = (0.2f + 0.2f * RandomFloatClosed()) * size;
  const float k = 0.9f + 0.1f * RandomFloatClosed();
  const float th = kRingPulseTwoPi * RandomFloat();
  const D3DXVECTOR3 out(std::cos(th), 0, std::sin(th));
  const D3DXVECTOR3 from = p + out * (k * size);
  const D3DXVECTOR3 toward(p.x + 1.25f * k * size * out.x,
                           p.y + (1.8f + 0.9f * RandomFloatClosed()) * size,
                           p.z + 1.25f * k * size * out.z);
  return {from, toward, X};
}

BillboardBuilder StreakLook(const RisingStreak& streak, double life, double delay) {
  BillboardBuilder look(3, life);
  // Twenty times as long as it is wide: a width of 0.4 gives 0.04 by 0.8.
  look.size(0.1f * streak.width, 2 * streak.width)
      .colour(kLinkBlue)
      .texture("ball_03")
      .fade(0.2f, 0.8f)
      .delay(delay);
  return look;
}

// A flat quad of the aura.
BillboardBuilder AuraQuad(int32_t layer, double life, const D3DXVECTOR3& p, const char* texture,
                          float half, uint32_t colour) {
  BillboardBuilder quad(layer, life);
  quad.at(p).size(half).colour(colour).texture(texture).fade(0.1f, 0.7f);
  return quad;
}

// Calls make() once per tick of the period the step crossed; whether any call made something.
template <typename Make>
bool Every(double period, double time, double step, Make make) {
  bool made = false;
  const int32_t n = ticks_crossed(time, step, period);
  // make() stands on the left of the || so that it still runs after an earlier success; the other
  // way round, the first success would skip the remaining ticks. A long step makes several at
  // once, and a step that crosses no tick makes none.
  for (int32_t i = 0; i < n; ++i) made = make() || made;
  return made;
}

}  // namespace

bool CreateRingPulse(const D3DXVECTOR3& p, float a, double b, double c) {
  if (!UsablePower(a)) return false;
  const auto turned = static_cast<float>(b);
  bool made = Every(0.2, b, c, [&] {
    return AuraQuad(1, 0.5, p, "circle_02", 1.2f * a, 0x70000000).spawn_primitive() != nullptr;
  });
  // The layer call comes before `made` here and below for the same reason: swapped, a shadow made
  // this frame would suppress the rings.
  made = Every(0.1, b, c,
               [&] {
                 return AuraQuad(3, 0.5, p, "s_ring0", 0.9f * a, kLinkBlue)
                            .angle(turned)
                            .turn_to(turned + 0.2f, t_lerp)
                            .spawn_primitive() != nullptr;
               }) ||
         made;
  made = Every(0.6, b, c,
               [&] {
                 // Starts at size 0 and spreads by the square root, fast at first and slower
                 // toward 1.2 sizes. Living 1.6 s at a period of 0.6 s, two or three of these
                 // overlap.
                 return AuraQuad(3, 1.6, p, "circle_04", 0, 0xA81420F0)
                            .grow_to(1.2f * a, 1.2f * a, t_sqrt)
                            .spawn_primitive() != nullptr;
               }) ||
         made;
  made = Every(0.2, b, c,
               [&] {
                 return BandRing(3, 0.8,
                                 {.segments = 12,
                                  .top = 1.25f,
                                  .bottom = 1.0f,
                                  .repeat = 2,
                                  .colour = 0xC01420F0,
                                  .alphaScale = 1,
                                  .turn = 0.31415927f})
                            .at(p)
                            .scale(0.7f * a, 1.8f * a, 0.7f * a)
                            .scale_to(a, a, a, t_lerp)
                            .fade(0.2f, 0.8f)
                            .spawn() != nullptr;
               }) ||
         made;
  made = Every(0.1, b, c,
               [&] {
                 const RisingStreak streak = DrawRisingStreak(p, a);
                 return SpawnAxisStreak(StreakLook(streak, 1.2, 0), streak.from, streak.toward,
                                        t_lerp) != nullptr;
               }) ||
         made;
  return made;
}

bool CreateBallSpray(const D3DXVECTOR3& p, float x) {
  if (!UsablePower(x)) return false;
  bool made = false;
  for (int32_t i = 0; i < kSprayRounds; ++i) {
    // Everything is created now and only its start is put off: round 0 begins at once, round 59
    // after 0.59 s.
    const double delay = 0.01 * i;
    const float th = kRingPulseTwoPi * RandomFloat();
    const D3DXVECTOR3 from =
        p + D3DXVECTOR3(std::cos(th), 0, std::sin(th)) * (RandomFloatClosed() * x);
    const float v = (0.2f + 0.2f * RandomFloatClosed()) * x;
    // The ball climbs straight up by 8 to 10 sizes, keeping its x and z.
    const float top = p.y + 4 * x * (2 + 0.5f * RandomFloatClosed());
    made = BillboardBuilder(3, 0.7)
                   .at(from)
                   .size(v, 2 * v)
                   .colour(kLinkBlue)
                   .texture("ball_02")
                   .move_to({from.x, top, from.z}, t_pow2)
                   .grow_to(3 * v, 6 * v, t_lerp)
                   .recolour_to(1, 1, 1, 0.7843138f, t_lerp)
                   .fade(0.1f, 0.7f)
                   .delay(delay)
                   .spawn() != nullptr ||
           made;
    const RisingStreak streak = DrawRisingStreak(p, x);
    // Adding three more lengths makes the path four times as long as the aura's, so it ends 7.2 to
    // 10.8 sizes above the point.
    const D3DXVECTOR3 end = streak.toward + (streak.toward - streak.from) * 3;
    made = SpawnAxisStreak(StreakLook(streak, 0.7, delay), streak.from, end, t_pow2) != nullptr ||
           made;
  }
  // The sounds play even when no ball or streak could be made; the result speaks only for the
  // visuals.
  PlaySoundEffect(0, 100, "ef109");
  PlaySoundEffect(0, 100, "ef933");
  return made;
}
