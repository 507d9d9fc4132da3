// The fire bomb and the ice bomb, their spouts and embers.
#include "efEffect/bombs.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "core/random.h"
#include "efEffect/aria.h"
#include "efEffect/billboard_builder.h"
#include "efEffect/burst_spawners.h"
#include "efEffect/effect_task.h"
#include "efEffect/effect_timing.h"
#include "efEffect/effect_values.h"
#include "efEffect/explosion.h"
#include "efEffect/ice_needle.h"
#include "scene/effects/effect_sound.h"
#include "scene/effects/effect_table.h"

namespace {
// Runs the two ground bombs from casting to last ember. StartBomb starts the casting circle and a
// bomb task; the bomb lays its gathering ring on construction, flashes a second ring and then
// bursts, at 0.6 s and 0.9 s for a duration of 3 s. The burst starts separate spout tasks, which
// carry on after the bomb itself has ended. Spouts throw embers at a fixed interval, and the fire
// ones finish by launching debris and a meteor. BombLook and the spout flags choose between fire
// and ice along the way.
constexpr double kEmberInterval = 0.05;
constexpr float kBombPower = 17;
constexpr double kBombDuration = 3;

// CBomb keeps a reference to its look, so a look has to outlive its bomb; these constants do, a
// temporary would not.
constexpr efEffect::BombLook kFireBomb{true,       0xB4286408, 0xFFC86432, 0x50286408,
                                       0xFFC86432, 0xFFC85032, 0xFFC83232};
constexpr efEffect::BombLook kIceBomb{false,      0x8C141450, 0xFF5032C8, 0x64141450,
                                      0xFF6464C8, 0xFF3232C8, 0xFF5032C8};

// Red, green, blue and alpha of an ARGB colour in 0..1.
struct Channels {
  float r, g, b, a;
};
Channels ChannelsOf(uint32_t argb) {
  // 0xFFC86432 gives red 200 / 255 = 0.78, green 0.39, blue 0.20 and alpha 1.
  return {float(argb >> 16 & 0xFF) / 255, float(argb >> 8 & 0xFF) / 255, float(argb & 0xFF) / 255,
          float(argb >> 24) / 255};
}

// A flat "s_ring0" of half size `half` at the point.
BillboardBuilder BombRing(const D3DXVECTOR3& at, float half, uint32_t colour, double life) {
  BillboardBuilder ring(3, life);
  ring.texture("s_ring0").at(at).size(half).colour(colour).turn_to(
      0.07f * std::numbers::pi_v<float>, t_lerp);
  return ring;
}

// The throw every ember shares: out along a random direction k s far, slowing outward and speeding
// upward over its life.
BillboardBuilder& ThrowEmber(BillboardBuilder& ember, float s, double life) {
  const float c = 2 * std::numbers::pi_v<float> * RandomFloat();
  const float k = 5 * RandomFloatClosed();
  const D3DXVECTOR3 D(k * s * std::cos(c), 0, k * s * std::sin(c));
  const float u = -(1.3f + 0.3f * RandomFloatClosed());
  const float B = 5 + 3 * RandomFloatClosed();
  const float L = float(life);
  // Dividing by L and L squared makes the path's extent independent of the life. At the end an
  // ember is at D (1 + u / 2), 0.2 to 0.35 of D, and has risen s (1 + B / 2), 3.5 to 5 times s. As
  // u is below -1, the outward motion turns back before the end, at L / |u|.
  return ember.ballistic({D.x / L, s / L, D.z / L},
                         {u * D.x / (L * L), B * s / (L * L), u * D.z / (L * L)}, t_lerp);
}

// A draw after one thrown away, as the embers take their size.
float FirstDrawDiscarded() {
  // The dropped draw still advances the random sequence; without it the draws that follow would
  // shift.
  NextRandom();
  return RandomFloatClosed();
}

// An ember's "ball_02" of half size h at a random turn, fading in over a fifth of its life.
BillboardBuilder EmberQuad(const D3DXVECTOR3& at, float h, uint32_t colour, double life) {
  BillboardBuilder ember(3, life);
  ember.texture("ball_02")
      .at(at)
      .size(h)
      .angle(RandomFloatClosed() * 2 * std::numbers::pi_v<float>)
      .colour(colour)
      .fade(0.2f, 0.6f);
  return ember;
}

// The seven crushing spikes of the ice bomb: their delay (of the duration), angle and size factor.
struct SpikeRow {
  double delay;
  float angle;  // NAN: straight up at the centre
  float size;
};
// The rows are in order of delay and step round a hexagon without hitting neighbours in turn. For
// a 3 s bomb the first comes 0.9 s after the burst and the centre one at 2.46 s.
const SpikeRow kSpikes[] = {{0.3, std::numbers::pi_v<float> / 3, 0.4f},
                            {0.36, std::numbers::pi_v<float>, 0.4f},
                            {0.42, -std::numbers::pi_v<float> / 3, 0.4f},
                            {0.48, 2 * std::numbers::pi_v<float> / 3, 0.4f},
                            {0.54, 0, 0.4f},
                            {0.62, -2 * std::numbers::pi_v<float> / 3, 0.4f},
                            {0.82, NAN, 0.6f}};

}  // namespace

namespace efEffect {

CBomb::CBomb(const BombLook& look, const D3DXVECTOR3& centre, float power, double duration)
    : CEffect(kNeverDrawnLayer), duration(duration), centre(centre), power(power), look_(look) {
  // Gather reads the power, centre, duration and look, so it must follow the initialisers. With
  // index at -1 no ring is laid.
  if (index != -1) Gather();
}

CPirouBomb::CPirouBomb(const D3DXVECTOR3& centre, float power, double duration)
    : CBomb(kFireBomb, centre, power, duration) {}

CVessaBomb::CVessaBomb(const D3DXVECTOR3& centre, float power, double duration)
    : CBomb(kIceBomb, centre, power, duration) {}

void CBomb::Gather() const {
  const float p = power;
  const D3DXVECTOR3 ground = centre + D3DXVECTOR3(0, 0.1f, 0);
  const Channels end = ChannelsOf(look_.ringEnd);
  if (look_.fire) {
    // The ring closes from 6 p to p within the first fifth of its life, from 102 to 17 at power
    // 17, just as Update's flash is due.
    BombRing(ground, 6 * p, look_.ringColour, duration)
        .fade(0.2f, 0.9f)
        .recolour_to(end.r, end.g, end.b, end.a, BombRingColorCurve)
        .grow_to(p, p, BombRingSizeCurve)
        .spawn_primitive();
    return;
  }
  // Ice has three rings of constant size, 120 degrees apart and 6 p out, which slide together over
  // the centre in the same fifth.
  for (const float a :
       {std::numbers::pi_v<float> / 3, -std::numbers::pi_v<float> / 3, std::numbers::pi_v<float>})
    BombRing(ground + D3DXVECTOR3(std::cos(a), 0, std::sin(a)) * (6 * p), p, look_.ringColour,
             duration)
        .fade(0.2f, 0.9f)
        .recolour_to(end.r, end.g, end.b, end.a, BombRingColorCurve)
        .move_to(ground, BombRingSizeCurve)
        .spawn_primitive();
}

bool CBomb::Update(double step) {
  const double t = localTime;
  if (crosses(t, step, 0.2 * duration))
    BombRing(centre + D3DXVECTOR3(0, 0.1f, 0), power, look_.flashColour, 0.7)
        .fade(0, 0.5f)
        .grow_to(1.8f * power, 1.8f * power, t_sqrt)
        .spawn_primitive();
  // Tested after the flash, so one long step can cross both marks and still do both. Returning
  // false ends the bomb in the step that bursts.
  if (!crosses(t, step, 0.3 * duration)) return t < 0.3 * duration;
  Burst();
  PlaySoundEffect(0, 100, "ef063");
  PlaySoundEffect(0, 100, "ef064");
  PlaySoundEffect(0, 100, "ef077");
  return false;
}

void CBomb::Burst() const {
  const float p = power;
  const double D = duration;
  for (int32_t k = 0; k < 16; ++k) {
    const float a = float(k) * std::numbers::pi_v<float> / 8;
    const D3DXVECTOR3 v(std::cos(a), 0, std::sin(a));
    // Lifetimes are drawn per spout, 0.3 to 0.7 of D, so the spouts run out at scattered times:
    // 0.9 to 2.1 s for a 3 s bomb.
    const double outer = (0.3 + 0.4 * RandomDouble01()) * D;
    const double inner = (0.3 + 0.4 * RandomDouble01()) * D;
    if (look_.fire) {
      // Only the outer spout of each pair gets the sound flag, which is passed on to its meteor.
      StartTask<CPirouBombFire>(centre + v * p, 0.1f * p, false, true, outer);
      StartTask<CPirouBombFire>(centre + v * (p / 2), 0.1f * p, false, false, inner);
    } else {
      const uint32_t colour = k % 2 != 0 ? 0xC83232C8 : 0xC85032C8;
      StartTask<CVessaBombFire>(centre + v * p, 0.1f * p, colour, outer);
      StartTask<CVessaBombFire>(centre + v * (p / 2), 0.1f * p, colour, inner);
    }
  }
  if (look_.fire) {
    // At 0.8 D the centre spout outlasts the others, whose limit is 0.7 D, so its larger meteor is
    // launched last.
    StartTask<CPirouBombFire>(centre, 0.3f * p, true, true, 0.8 * D);
    return;
  }
  for (const SpikeRow& row : kSpikes) {
    const D3DXVECTOR3 v = std::isnan(row.angle)
                              ? D3DXVECTOR3(0, 0, 0)
                              : D3DXVECTOR3(std::cos(row.angle), 0, std::sin(row.angle));
    // The spike stands at -v from the centre and its direction also has -v in it, so it leans
    // outward. Angle 0 gives (-1, 2, 0), normalised to about (-0.45, 0.89, 0); the NAN row has v =
    // 0 and points straight up.
    D3DXVECTOR3 direction = D3DXVECTOR3(0, 2, 0) - v;
    D3DXVec3Normalize(&direction, &direction);
    const bool last = std::isnan(row.angle);
    // The delay and the time handed to the spike add up to D: 0.9 s and 2.1 s for the first row of
    // a 3 s bomb.
    Delayed(StartTask<CCrushIce>(centre - v * (p / 2), direction, row.size * p, last,
                                 D - row.delay * D),
            row.delay * D);
  }
}

CBombSpout::CBombSpout(const D3DXVECTOR3& position, float power, uint32_t colour, bool meteor,
                       bool big, bool sound, double duration)
    : CEffect(kNeverDrawnLayer),
      duration(duration),
      position(position),
      power(power),
      colour(colour),
      meteor(meteor ? 1 : 0),
      big(big ? 1 : 0),
      sound(sound ? 1 : 0) {}

CPirouBombFire::CPirouBombFire(const D3DXVECTOR3& position, float power, bool big, bool sound,
                               double duration)
    : CBombSpout(position, power, 0xC8C85032, true, big, sound, duration) {}

CVessaBombFire::CVessaBombFire(const D3DXVECTOR3& position, float power, uint32_t colour,
                               double duration)
    : CBombSpout(position, power, colour, false, false, false, duration) {}

bool CBombSpout::Update(double step) {
  const double t = localTime;
  // Tests the clock at the start of the step, so the step that passes the end still throws its due
  // embers. A 0.1 s step owes two.
  if (big == 0 && t - step < duration) {
    const int32_t due = ticks_crossed(t, step, kEmberInterval);
    for (int32_t k = 0; k < due; ++k) SpawnEmber(position, power, colour, 0.7, 0);
  }
  if (meteor == 0) return t < duration;
  // The flash lives 1 s and is brightest at its middle, so starting it 0.5 s early puts the peak
  // at the launch.
  if (crosses(t, step, duration - 0.5))
    BillboardBuilder(3, 1)
        .texture("ball_03")
        .at(position + D3DXVECTOR3(0, 0.1f, 0))
        .size(1.4f * power)
        .colour(0xFFC86432)
        .fade(0.5f, 0.5f)
        .spawn_primitive();
  if (t < duration) return true;
  Launch();
  return false;
}

void CBombSpout::Launch() const {
  const float p = power;
  SpawnDebrisBurst(4, 0xC8C85032, "ball_05", position, p, 15 * p, 0.3f * p, 3, true);
  // The meteor scales with the spout: at bomb power 17 a ring spout of 1.7 gives 1.19, the centre
  // one of 5.1 gives 3.57.
  StartTask<CPirouBombMeteo>(position, 0.7f * p, 30.0f, big != 0, sound != 0, 1.0);
}

}  // namespace efEffect

float BombRingColorCurve(double x) {
  // Gives 0 at 0.2, 0.5 at 0.35 and 1 from 0.5 on, so the colour begins to change only once
  // BombRingSizeCurve has finished.
  return x < 0.2 ? 0.0f : float(std::min((x - 0.2) / 0.3, 1.0));
}

// Fast at first: x = 0.05 already gives 0.5. The min holds it at 1 after 0.2, and x must not be
// negative.
float BombRingSizeCurve(double x) { return float(std::sqrt(std::min(x / 0.2, 1.0))); }

CBillboard* SpawnEmber(const D3DXVECTOR3& position, float size, uint32_t colour, double life,
                       double start) {
  const float h = (0.4f + 0.2f * FirstDrawDiscarded()) * size;
  BillboardBuilder ember = EmberQuad(position, h, colour, life);
  // `start` is negated because a negative delay sets the clock ahead: 0.2 makes an ember that is
  // already 0.2 s old.
  ember.grow_to(2.4f * h, 2.4f * h, t_lerp).depth_test(false).masks(1, 1).delay(-start);
  return ThrowEmber(ember, size, life).spawn();
}

CBillboard* SpawnFireEmber(const D3DXVECTOR3& position, float size, double life) {
  const float h = (0.8f + 0.2f * FirstDrawDiscarded()) * size;
  BillboardBuilder ember = EmberQuad(position, h, 0x3CC85032, life);
  // Unlike SpawnEmber's, this ember starts larger, at 0.8 to 1 of the size, swells less and keeps
  // the builder's depth test and masks.
  ember.grow_to(1.6f * h, 1.6f * h, t_lerp).recolour_to(0, 0, 0, 0, t_lerp);
  return ThrowEmber(ember, size, life).spawn();
}

bool SpawnEmberRing(const D3DXVECTOR3& point, float radius, float size) {
  if (!UsablePower(radius) || !UsablePower(size)) return false;
  bool made = false;
  for (int k = 0; k < 10; ++k) {
    const float c = 2 * std::numbers::pi_v<float> * RandomFloat();
    // |= evaluates the spawn on each pass, so an early success doesn't skip the rest. The distance
    // is fixed but the angles are random, so embers may bunch together.
    made |= SpawnFireEmber(point + D3DXVECTOR3(std::cos(c), 0, std::sin(c)) * (0.6f * radius), size,
                           1) != nullptr;
  }
  return made;
}

namespace {

bool StartBomb(const efEffect::BombLook& look, const D3DXVECTOR3& target) {
  // The casting circle's result is ignored: the bomb starts without it, and the return value
  // speaks for the bomb alone.
  StartTask<efEffect::CAria>(target + D3DXVECTOR3(0, 4, 0), 10.0f, look.auraA, look.auraB,
                             look.auraC, 0.8);
  if (look.fire) return StartTask<efEffect::CPirouBomb>(target, kBombPower, kBombDuration);
  return StartTask<efEffect::CVessaBomb>(target, kBombPower, kBombDuration);
}

}  // namespace

bool CreatePirouBomb(const D3DXVECTOR3& target) { return StartBomb(kFireBomb, target); }
bool CreateVessaBomb(const D3DXVECTOR3& target) { return StartBomb(kIceBomb, target); }
