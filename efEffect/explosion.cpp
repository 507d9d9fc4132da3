// The explosion and the meteor.
#include "efEffect/explosion.h"

#include <algorithm>
#include <cmath>
#include <memory>
#include <numbers>

#include "core/random.h"
#include "efEffect/band_rings.h"
#include "efEffect/billboard_builder.h"
#include "efEffect/burst_spawners.h"
#include "efEffect/effect_beam.h"
#include "efEffect/effect_spawners.h"
#include "efEffect/effect_task.h"
#include "efEffect/effect_timing.h"
#include "efEffect/effect_values.h"
#include "efEffect/explode.h"
#include "efEffect/motion_tracks.h"
#include "efEffect/ring_model_builder.h"
#include "scene/effects/effect_model.h"
#include "scene/effects/effect_sound.h"
#include "scene/effects/effect_table.h"
#include "scene/effects/effect_texture.h"

namespace {
// Builds a blast, and a meteor that ends in one, out of many short-lived effects. CExplosion makes
// its domes, glow and rings while being constructed, and its Update adds nothing but wind rings.
// CPirouBombMeteo creates a beam, keeps a handle to it and feeds it points along an arc until the
// fall time, when Impact starts either a CExplosion or a smaller CExplode with debris. The two
// free functions at the end shape one dome and one flame streak for these classes.
constexpr double kExplosionWindInterval = 0.1;
constexpr double kExplosionLife = 1.5;
constexpr double kFlameInterval = 0.01;
constexpr double kTrailInterval = 1.0 / 60;

struct ShellRow {
  int32_t layer;
  uint32_t colour;
  float v;  // texture scroll per second down the dome
};
// The top byte of a colour is the dome's starting alpha. The two layer 1 rows are black and scroll
// the opposite way to the four coloured rows on layer 3.
constexpr ShellRow kShells[] = {{1, 0x7D000000, -0.4f}, {1, 0x64000000, -0.8f},
                                {3, 0x64643296, 1.0f},  {3, 0xC8C86432, 1.2f},
                                {3, 0xFAC85032, 1.4f},  {3, 0x7DC83232, 1.6f}};

D3DXVECTOR3 Lifted(const D3DXVECTOR3& point, float y) { return point + D3DXVECTOR3(0, y, 0); }

}  // namespace

namespace efEffect {

CExplosion::CExplosion(const D3DXVECTOR3& position, float power, bool sound)
    : CEffect(kNeverDrawnLayer), position(position), power(power), sound(sound ? 1 : 0) {
  const float p = power;
  for (const ShellRow& row : kShells)
    if (CEffectModel* shell =
            SpawnExplosionShell(p, row.layer, kExplosionLife, row.colour, position)) {
      // Replaces the zero rates the shell was built with. The order is u, v, u, v, with the same
      // pair twice; u stays at 0.1 and v comes from the row.
      const float rates[4] = {0.1f, row.v, 0.1f, row.v};
      std::copy_n(rates, 4, shell->uvTrack.data1);
    }
  BillboardBuilder(3, kExplosionLife)
      .texture("circle_18")
      .at(position)
      .size(0)
      .colour(0xC8C86432)
      .grow_to(1.6f * p, 1.6f * p, t_sqrt)
      .fade(0, 0.7f)
      .spawn_primitive();
  // For power 10 the three rings start 10, 8 and 6 high with no width, then widen to 10 while
  // sinking to half their height. Their turns are -0.1, 0 and 0.1 pi, so the outer two rotate
  // against each other and the middle one stands still.
  for (int32_t i = 0; i < 3; ++i) {
    const float e = float(5 - i) / 5 * p;
    const float a = RandomFloatClosed() * 2 * std::numbers::pi_v<float>;
    const BandRingLook look{12,
                            1.3f + float(i) / 15,
                            1,
                            4,
                            0x78C85032,
                            1,
                            float(i - 1) * 0.1f * std::numbers::pi_v<float>};
    RingModelBuilder ring = BandRingAt(3, kExplosionLife, look, a);
    ring.at(position).scale(0, e, 0).scale_to(p, e / 2, p, t_sqrt).fade(0.2f, 0.6f).spawn();
  }
  SpawnGrowBillboardSqrt(position, "circle_11", 1.65f * p, 0xFFC86432, 1.05);
  SpawnRingModelFacing(position, 3.3f * p, 0xFFC86432, 0x3C6464C8, 1, 0.9);
  if (sound == 0) return;
  PlaySoundEffect(0, 100, "ef929b");
  PlaySoundEffect(0, 100, "ef078b");
  PlaySoundEffect(0, 100, "ef079");
}

bool CExplosion::Update(double step) {
  const int32_t due = ticks_crossed(localTime, step, kExplosionWindInterval);
  for (int32_t k = 0; k < due; ++k) {
    // Both wind rings of a tick share D and g, which keeps the pair together; the layer 1 ring
    // just reaches 1.2 times as far. At power 10, g lies between 13.5 and 18.
    const double D = 1.4 + 0.4 * RandomDouble01();
    const float g = (0.9f + 0.3f * RandomFloatClosed()) * 1.5f * power;
    SpawnWindRing(position, 0.2f * g, g, 0x64C85032, 3, D);
    SpawnWindRing(position, 0.2f * g, 1.2f * g, 0x64C89664, 1, D);
  }
  // Emission stops at half of kExplosionLife. The pieces already spawned run on their own lives,
  // so this effect need not wait for them.
  return localTime < 0.75;
}

CPirouBombMeteo::CPirouBombMeteo(const D3DXVECTOR3& target, float power, float height, bool big,
                                 bool sound, double fallTime)
    : CEffect(kNeverDrawnLayer),
      fallTime(fallTime),
      target(target),
      power(power),
      height(height),
      big(big ? 1 : 0),
      sound(sound ? 1 : 0) {
  // With an index of -1 neither the beam nor the sound is started, and the beam handle keeps its
  // empty default.
  if (index == -1) return;
  MakeBeam();
  if (sound != 0) PlaySoundEffect(0, 100, "ef933");
}

// A beam whose index is -1 is deleted here. Otherwise this object gives up the raw pointer and
// keeps just a handle, so later access must go through Beam() and cope with null.
void CPirouBombMeteo::MakeBeam() {
  auto* trail = new CEffectBeam(0xFFB47832, power, 1, kAfterTime);
  if (trail->index == -1) {
    delete trail;
    return;
  }
  LoadEffectTexture("beam_00", &trail->texture);
  trail->uSide = 0.5f;
  trail->uOtherSide = 0.75f;
  // The big meteor skips the rising half of the arc, so its trail has to begin at the top; the
  // small one begins on the target.
  trail->AddPoint(big != 0 ? Lifted(target, height) : target);
  BillboardSpawn head;
  std::copy_n(&target.x, 3, head.position);
  head.halfSize[0] = head.halfSize[1] = 2 * power;
  head.color = 0xDCFF3C28;
  auto glow = std::make_unique<CBillboard>(head, fallTime + kAfterTime, 3);
  LoadEffectTexture("ball_03", &glow->texture);
  // The second value is the share of the glow's life at which the fall ends: a fall of 0.9 s in a
  // life of 1.5 s gives 0.6.
  glow->alphaTrack =
      MotionTrack(EnvelopeFloat, t_lerp, {0}, {float(fallTime / (fallTime + kAfterTime))});
  // Moving the pointer makes the beam the owner of the glow, so the two go together.
  trail->billboards.push_back(std::move(glow));
  trail->depthTest = 0;
  beam = EffectHandleOf(*trail);
}

// Yields null both when the handle finds nothing and when it finds an effect of another type.
CEffectBeam* CPirouBombMeteo::Beam() const { return dynamic_cast<CEffectBeam*>(FindEffect(beam)); }

void CPirouBombMeteo::Impact() const {
  const float p = power;
  const D3DXVECTOR3 P = Lifted(target, 0.1f);
  SpawnGrowFloorRing(P, "circle_11", 10 * p, 0xC8C85032, 0.7);
  // The big case hands its sound flag to the CExplosion, which plays its own sounds, and returns
  // before the small blast's. Its two identical glows overlap on the same spot.
  if (big != 0) {
    for (int k = 0; k < 2; ++k)
      BillboardBuilder(3, 1.1 * kAfterTime)
          .texture("ball_03")
          .at(P)
          .size(1.4f * p)
          .colour(0xFFC86432)
          .fade(0.1f, 0.8f)
          .spawn_primitive();
    StartTask<CExplosion>(P, 5 * p, sound != 0);
    return;
  }
  // A flat ring of flames running from the centre out to three times the power in half a second.
  StartTask<CExplode>(P, 3 * p, 0.0f, 3 * p, false, 0x8CC85032u, 1u, false, 0.5);
  SpawnDebrisBurst(2, 0xFFFFDCC8, "stone_01", P, 3 * p, 12 * p, p, 1, true);
  if (sound == 0) return;
  PlaySoundEffect(0, 100, "ef060");
  PlaySoundEffect(0, 100, "ef061");
}

bool CPirouBombMeteo::Update(double step) {
  const double t = localTime;
  // Tested before the beam lookup, so the impact happens even if the trail has already gone.
  if (crosses(t, step, fallTime)) Impact();
  const bool alive = t < fallTime + kAfterTime;
  CEffectBeam* trail = Beam();
  if (trail == nullptr) return alive;
  const double e = std::min(t / fallTime, 1.0);
  // Until half of the fall time the big meteor adds no points; its trail waits at the top point
  // set in MakeBeam.
  if (big != 0 && e < 0.5) return alive;
  // Half a sine wave carries the height: with height 20, e = 0.25 gives about 14.1, 0.5 gives 20
  // and 1 gives 0. The float pi is slightly above the true one, so the sine at e = 1 is a hair
  // negative; fabs keeps the point from dipping under the target.
  const D3DXVECTOR3 Q(target.x,
                      target.y + float(std::fabs(std::sin(std::numbers::pi_v<float> * e))) * height,
                      target.z);
  // One point is enough however many ticks the step crossed, because Q is the same for them. After
  // the fall e stays at 1, so the points gather on the target.
  if (ticks_crossed(t, step, kTrailInterval) > 0) trail->AddPoint(Q);
  // Flames trail the descending half alone. The factor 0.5 gives them lives of 0.2 to 0.3 s.
  if (t >= fallTime / 2 && t < fallTime) {
    const int32_t due = ticks_crossed(t, step, kFlameInterval);
    for (int32_t k = 0; k < due; ++k) SpawnFlameStreak(Q, 1.8f * power, 0.5);
  }
  return alive;
}

}  // namespace efEffect

CEffectModel* SpawnExplosionShell(float power, int32_t layer, double life, uint32_t colour,
                                  const D3DXVECTOR3& position) {
  RingModelBuilder shell(layer, life);
  // Both row colours share their RGB and the second has zero alpha, so the dome thins out towards
  // that edge without changing hue. The zero scroll rates are placeholders that the caller
  // overwrites.
  shell.band(16, 16, 0, 1.8849558f)
      .texture("effect06")
      .at(position)
      .scale(0, 0, 0)
      .row_colours(colour, colour & 0x00FFFFFF)
      .uv(0, 0, 1, 3)
      .fade_alpha_rows(int32_t(colour >> 24), 0, t_lerp)
      .scale_to(power, power, power, t_sqrt)
      .scroll_uv(0, 0, 0, 0, t_lerp)
      .fade(0, 0.6f);
  return shell.spawn();
}

CPrimitive* SpawnFlameStreak(const D3DXVECTOR3& point, float size, double lifeFactor) {
  const float a = size;
  const double life = (0.4 + 0.2 * RandomDouble01()) * lifeFactor;
  const float c = 2 * std::numbers::pi_v<float> * RandomFloat();
  const float q = (0.7f + 0.2f * RandomFloatClosed()) * a;
  const D3DXVECTOR3 out(std::cos(c), 0, std::sin(c));
  const D3DXVECTOR3 S = point + out * q;
  const float halfWidth = (0.02f + 0.04f * RandomFloatClosed()) * a;
  const float halfHeight = (0.8f + 0.8f * RandomFloatClosed()) * a;
  const float m = 0.6f + 0.4f * RandomFloatClosed();
  const uint32_t alpha = uint32_t(std::lround(255 * m));
  // For size 10 the streak starts 7 to 9 out and ends a quarter farther out and 20 to 30 higher.
  const D3DXVECTOR3 E =
      point + out * (1.25f * q) + D3DXVECTOR3(0, a * (4 + 2 * RandomFloatClosed()) / 2, 0);
  // The direction of travel, mostly upward, becomes the axis of the billboard, so the long side
  // follows the motion.
  D3DXVECTOR3 axis = E - S;
  D3DXVec3Normalize(&axis, &axis);
  return BillboardBuilder(3, life)
      .texture("effect06")
      .at(S)
      .size(halfWidth, halfHeight)
      .colour(Argb(alpha, 0xFF5032))
      .move_to(E, t_lerp)
      .fade(0.2f, 0.8f)
      .spawn_primitive(axis, true, true);
}
