// The game-event effects.
#include "efEffect/event_effects.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "core/random.h"
#include "efEffect/billboard_builder.h"
#include "efEffect/burst_spawners.h"
#include "efEffect/effect_curves.h"
#include "efEffect/effect_spawners.h"
#include "efEffect/effect_task.h"
#include "efEffect/effect_timing.h"
#include "efEffect/explode.h"
#include "efEffect/motion_tracks.h"
#include "efEffect/ring_model_builder.h"
#include "efEffect/smoke.h"
#include "media/device/d3d_texture.h"
#include "scene/effects/effect_sound.h"
#include "scene/effects/vertex_manager.h"

namespace {
// A call emits at most this many items, whatever its clock says.
constexpr double kMostPerCall = 1000;

// Creators such as CreateSparkleBurst test their input with this once; SpawnSparkle and SpawnNote
// rely on that and do not test again.
bool Finite(const D3DXVECTOR3& v) {
  return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z);
}

// The billboard shows the icon, holding its own reference.
void ShowIcon(CBillboard* billboard, D3DTexture* texture) {
  // Accepts the result of spawn() directly, so a quad that could not be made is skipped and no
  // reference is taken.
  if (billboard == nullptr || texture == nullptr) return;
  texture->AddRef();
  billboard->texture = texture;
}

// A turn within plus or minus 0.2 pi.
float SmallTurn() { return (0.4f * RandomFloatClosed() - 0.2f) * std::numbers::pi_v<float>; }

void SpawnSparkle(const D3DXVECTOR3& position, float a, uint32_t colour) {
  const float s = (0.3f + 0.3f * RandomFloat()) * a;
  const float angle = 2 * std::numbers::pi_v<float> * RandomFloat();
  const float around = 2 * std::numbers::pi_v<float> * RandomFloat();
  const float away = a * RandomFloat();
  const D3DXVECTOR3 start = position + D3DXVECTOR3(std::cos(around), 0, std::sin(around)) * away;
  BillboardBuilder sparkle(3, (0.5 + 0.3 * RandomFloat()) * 2.2);
  sparkle.at(start).size(s).angle(angle).colour(colour & 0x00FFFFFF).texture("cross_00");
  sparkle.move_to(start + D3DXVECTOR3(0, a * (2 + 0.5f * RandomFloat()), 0), t_lerp);
  sparkle.turn_to(
      angle + 4 * std::numbers::pi_v<float> * RandomFloat() - 2 * std::numbers::pi_v<float>,
      t_lerp);
  // The quad starts with alpha 0 and this is the target of its alpha track: 128 plus a remainder
  // of up to 126, over 255, times the colour's own alpha. A remainder of 63 and alpha 0x80 give
  // 191/255 x 128/255, about 0.38.
  const float peak = float((NextRandom() % 127) + 128) * float(colour >> 24) / 255 / 255;
  sparkle.alpha_to(peak, PulseCurve10).spawn();
}

void SpawnNote(const D3DXVECTOR3& position, float a) {
  // Picks one of 12 cells from the top three rows of a sheet with 4 columns: k = 6 is column 2,
  // row 1, so u = 0.5 and v = 0.25.
  const uint32_t k = NextRandom() % 12;
  const float u = 0.25f * float(k % 4), v = 0.25f * float(k / 4);
  const float angle = (0.2f * RandomFloat() - 0.1f) * std::numbers::pi_v<float>;
  const float rise = (1 + RandomFloat()) * a;
  const float around = 2 * std::numbers::pi_v<float> * RandomFloat();
  // The square root spreads the notes evenly over the disc: a random 0.25 gives half the radius,
  // which encloses a quarter of the area.
  const float away = 2 * a * std::sqrt(RandomFloat());
  const D3DXVECTOR3 start =
      position + D3DXVECTOR3(std::cos(around) * away, rise, std::sin(around) * away);
  const float s = (0.8f + 0.2f * RandomFloat()) * a;
  BillboardBuilder note(1, 0.8);
  note.at(start).uv(u, v, u + 0.25f, v + 0.25f).angle(angle).texture("musical01");
  note.move_to(start + D3DXVECTOR3(0, a * (2 * RandomFloat() - 1), 0), t_pi2).size(s);
  const float swell = s * (1.1f + 0.4f * RandomFloat());
  note.grow_to(swell, swell, t_pi4).fade(0.1f, 0.9f).spawn();
}

}  // namespace

float CurvePop(double x) { return x < 0.01 ? static_cast<float>(x / 0.01) : 1.0f; }

int32_t RateEmissions(double rate, double time, double step) {
  if (!std::isfinite(rate) || !std::isfinite(time) || !std::isfinite(step)) return 0;
  // Consecutive steps share a boundary, so fractions carry over: at rate 4, time 0.6 and step 0.2
  // give trunc(2.4) - trunc(1.6) = 1. Two products that overflow to infinity subtract to NaN,
  // which fails the test below and emits nothing. The cap is applied before the conversion to keep
  // it in range; items beyond it are dropped.
  const double n = std::trunc(rate * time) - std::trunc(rate * (time - step));
  return n > 0 ? static_cast<int32_t>(std::min(n, kMostPerCall)) : 0;
}

int32_t CreateSparkleBurst(const D3DXVECTOR3& position, float size, uint32_t colour, double time,
                           double step) {
  // time and step need no test here, as RateEmissions yields 0 when either is not finite.
  if (!Finite(position) || !std::isfinite(size)) return 0;
  const int32_t n = RateEmissions(4, time, step);
  for (int32_t i = 0; i < n; ++i) SpawnSparkle(position, size, colour);
  return n;
}

bool CreateRingTrail(const D3DXVECTOR3& position, float size, double time, double step) {
  if (!Finite(position) || !std::isfinite(size) || !std::isfinite(time) || !std::isfinite(step))
    return false;
  const float a = size;
  for (int32_t i = ticks_crossed(time, step, 0.2); i > 0; --i) {
    BillboardBuilder shadow(1, 0.5);
    shadow.at(position).size(1.25f * a).colour(0x4E000000).texture("circle_02").fade(0.1f, 0.7f);
    shadow.spawn_primitive();
  }
  for (int32_t i = ticks_crossed(time, step, 0.1); i > 0; --i) {
    // The clock is the starting angle, so rings made 0.1 s apart start 0.1 radian apart. Each
    // lives 0.5 s, which keeps about five of them overlapping.
    const float angle = static_cast<float>(time);
    BillboardBuilder ring(3, 0.5);
    ring.at(position).size(0.9f * a).angle(angle).colour(0x3CFFFFFF).texture("s_ring0");
    ring.turn_to(angle + 0.2f, t_lerp).fade(0.1f, 0.7f).spawn_primitive();
  }
  for (int32_t i = ticks_crossed(time, step, 0.6); i > 0; --i) {
    BillboardBuilder grow(3, 1.6);
    grow.at(position).size(0).colour(0x46FFFFFF).texture("circle_04");
    grow.grow_to(1.2f * a, 1.2f * a, t_sqrt).fade(0.1f, 0.7f).spawn_primitive();
  }
  CreateSparkleBurst(position, a, 0xFF4BC814, time, step);
  return true;
}

int32_t EmitMusicNotes(const D3DXVECTOR3& position, float size, double time, double step) {
  if (!Finite(position) || !std::isfinite(size)) return 0;
  const int32_t n = RateEmissions(2, time, step);
  for (int32_t i = 0; i < n; ++i) SpawnNote(position, size);
  return n;
}

CBillboard* SpawnItemThrow(const D3DXVECTOR3& position, D3DTexture* texture,
                           const D3DXVECTOR3& target, float size, double life) {
  if (!Finite(position) || !Finite(target) || !std::isfinite(size) || !std::isfinite(life))
    return nullptr;
  BillboardBuilder icon(0, life);
  icon.at(position).size(0).grow_to(size, size, t_pi);
  CBillboard* thrown = icon.spawn();
  if (thrown == nullptr) return nullptr;
  thrown->positionTrack = MotionTrack(ArcVec3, t_lerp, {target.x, target.y, target.z});
  ShowIcon(thrown, texture);
  return thrown;
}

CBillboard* SpawnItemPop(const D3DXVECTOR3& position, D3DTexture* texture, float height,
                         float size) {
  // Runs before the checks, so a call with unusable numbers still takes the old icon down.
  ReleaseItemPop();
  if (!Finite(position) || !std::isfinite(height) || !std::isfinite(size)) return nullptr;
  const D3DXVECTOR3 raised = position + D3DXVECTOR3(0, height, 0);
  // CurvePop is complete at a hundredth of the life, so a life of 30 s pops the icon up in 0.3 s.
  BillboardBuilder icon(0, 30);
  icon.at(position).size(0).move_to(raised, CurvePop).grow_to(size, size, CurvePop);
  CBillboard* pop = icon.spawn();
  if (pop == nullptr) return nullptr;
  ShowIcon(pop, texture);
  // Keeps the icon past its 30 s, so ReleaseItemPop has to find it again through
  // g_markerBillboard.
  pop->evaluatorBits |= kStayAfterLifetime;
  g_markerBillboard = pop;
  // Starts 0.3 s after the icon has settled, at the same spot and size, then doubles. The marker
  // does not track it, so releasing the icon leaves the echo to run out by itself.
  BillboardBuilder echo(1, 0.5);
  echo.at(raised).size(size).colour(0x64FFFFFF).delay(0.6);
  ShowIcon(echo.grow_to(2 * size, 2 * size, t_lerp).fade(0, 0).spawn(), texture);
  return pop;
}

void ReleaseItemPop() {
  // The quad may already be gone and the pointer stale, so liveness is tested before layer is
  // read. Clearing the pointer either way makes a second call do nothing.
  if (g_markerBillboard != nullptr && IsMarkerBillboardAlive())
    CVertexMgr::RemoveBillboard(g_billboardManagers[g_markerBillboard->layer], g_markerBillboard);
  g_markerBillboard = nullptr;
}

CEffectModel* SpawnArcRing(const D3DXVECTOR3& position, uint32_t colour, float height, float size,
                           float innerRadius, int32_t layer, double life) {
  RingModelBuilder ring(layer, life);
  ring.ring(12, innerRadius, 1.0f)
      .texture("effect01")
      .uv(0, 0, 4, 1)
      .at(position)
      .scale(0, 0, 0)
      .row_colours(colour, colour)
      .fade(0.1f, 0.9f);
  CEffectModel* model = ring.spawn();
  // The model is spawned at scale 0, so this track is what makes it appear: x and z take size, y
  // takes height.
  if (model != nullptr) model->scaleTrack = MotionTrack(BounceVec3, t_lerp, {size, height, size});
  return model;
}

bool CreateSplash(const D3DXVECTOR3& position, float scale) {
  if (!Finite(position) || !std::isfinite(scale)) return false;
  const float p = scale;
  struct Arc {
    uint32_t colour;
    float height, size, inner;
    int32_t layer;
  };
  // Two shapes, one tall and narrow, one low and wide, each made twice: blue on layer 1 and pale
  // on layer 3. At scale 2 the tall one has height 16 and size 1.6.
  const Arc arcs[] = {{0xFF5AC8FF, 8 * p, 0.8f * p, 1.0f, 1},
                      {0xFF5AC8FF, 4 * p, p, 2.0f, 1},
                      {0x40FFFFFF, 8 * p, 0.8f * p, 1.0f, 3},
                      {0x40FFFFFF, 4 * p, p, 2.0f, 3}};
  bool made = false;
  // The |= does not short-circuit, so all four rings are attempted even after one succeeds. The
  // result speaks for these rings alone, not for the drops or wind rings.
  for (const Arc& arc : arcs)
    made |= SpawnArcRing(position, arc.colour, arc.height, arc.size, arc.inner, arc.layer, 0.5) !=
            nullptr;
  SpawnDebrisBurst(12, 0x6487CDEB, "ball_03", position, 1.2f * p, 8 * p, 0.2f * p, 3, false);
  for (int32_t i = 0; i < 6; ++i) {
    const float q = (0.8f + 0.4f * RandomFloat()) * p;
    CPrimitive* wind =
        SpawnWindRing(position + D3DXVECTOR3(0, 0.1f, 0), 0.5f * q, 2 * q, 0xA0FFFFFF, 3, 0.6);
    // A negative clock delays the ring: the six start one after another, from 0.25 s to 0.65 s
    // after the splash.
    if (wind != nullptr) wind->localTime = -(0.25 + 0.08 * i);
  }
  PlaySoundEffect(0, 100, "ef105");
  return made;
}

CBillboard* SpawnParSpark(const D3DXVECTOR3& position, float speed, float size, uint32_t colour,
                          int32_t kind, double life, double delay) {
  static constexpr float kCells[4][4] = {
      {0, 0, 0.5f, 0.5f}, {0.5f, 0, 1, 0.5f}, {0, 0.5f, 0.5f, 1}, {0.5f, 0.5f, 1, 1}};
  // An unknown kind takes cell 0 and, matching none of the tests below, keeps angle 0.
  const float* cell = kCells[kind >= 0 && kind < 4 ? kind : 0];
  float angle = 0;
  if (kind == 1) angle = SmallTurn();
  if (kind == 2) angle = std::numbers::pi_v<float> / 4;
  if (kind == 3) angle = 2 * std::numbers::pi_v<float> * RandomFloat();
  D3DXVECTOR3 way;
  RandomDirection(way);
  // The random part is 1.5 to 3 times speed and the upward part 3.5 times, so even a direction of
  // length 1 pointing straight down still leaves at 0.5 x speed upward or more, 2.5 at speed 5.
  const D3DXVECTOR3 velocity =
      way * ((0.6f + 0.6f * RandomFloat()) * 2.5f * speed) + D3DXVECTOR3(0, 3.5f * speed, 0);
  BillboardBuilder spark(3, life);
  spark.at(position).size(size).colour(colour).angle(angle).texture("par01");
  spark.uv(cell[0], cell[1], cell[2], cell[3]).depth_test(false).delay(delay);
  spark.ballistic(velocity, {0, -30, 0}, t_sqrt).fade(0.1f, 0.8f);
  return spark.spawn();
}

void SpawnSuccessFountain(const D3DXVECTOR3& position, double delay) {
  auto life = [] { return 0.56 + 0.28 * RandomDouble01(); };
  // Drawn once per group, so the sparks of one group end together, after 0.56 to 0.84 s, while the
  // groups end apart.
  double l = life();
  for (int32_t i = 0; i < 4; ++i) {
    const float size = (0.8f + 0.4f * RandomFloat()) * 0.5f;
    SpawnParSpark(position, 5, size, 0xC86464C8, 0, l, delay);
    SpawnParSpark(position, 5, size, 0xC8969632, 1, l, delay);
    SpawnParSpark(position, 5, size, 0xC8C86432, 3, l, delay);
  }
  l = life();
  for (int32_t i = 0; i < 4; ++i)
    SpawnParSpark(position, 5, (0.8f + 0.4f * RandomFloat()) * 0.8f, 0xC8C86496, 0, l, delay);
  l = life();
  for (int32_t i = 0; i < 4; ++i)
    SpawnParSpark(position, 5, 2 * (0.8f + 0.4f * RandomFloat()), 0xC8969632, 1, l, delay);
}

bool CreateSucceed(const D3DXVECTOR3& position) {
  if (!Finite(position)) return false;
  SpawnSuccessFountain(position, 0);
  SpawnSuccessFountain(position, 0.1);
  auto* smoke = StartTask<efEffect::CSmoke>(position + D3DXVECTOR3(0, 2, 0), 1.0f, 0.0f, 4.0f,
                                            0x64FFFFFFu, 0.015);
  // A positive clock starts the smoke 0.2 s into its run, the reverse of the negative delays used
  // elsewhere.
  if (smoke != nullptr) smoke->localTime = 0.2;
  PlaySoundEffect(0, 100, "ef044");
  return smoke != nullptr;
}

bool CreateFailed(const D3DXVECTOR3& position) {
  if (!Finite(position)) return false;
  SpawnRingModelFacing(position, 22, 0x78C86432, 0x3C6464C8, 1, 0.7);
  const bool made = StartTask<efEffect::CExplode>(position, 2.0f, 0.0f, 5.0f, true, 0x00C85032u,
                                                  0xFFFFFFFFu, true, 0.8) != nullptr;
  for (int32_t i = 1; i <= 4; ++i) {
    // The four puffs sit one unit apart in height and start after 0.5, 1, 1.5 and 2 s, so the
    // smoke climbs. Their success does not affect the result, which follows the explosion.
    auto* smoke = StartTask<efEffect::CSmoke>(position + D3DXVECTOR3(0, float(i), 0), 1.0f, 0.0f,
                                              1.0f + 0.5f * i, 0x64000000u, 0.016);
    if (smoke != nullptr) smoke->localTime = -0.5 * i;
  }
  PlaySoundEffect(0, 100, "ef060");
  return made;
}
