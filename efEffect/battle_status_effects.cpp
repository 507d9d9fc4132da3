// The battle status effects.
#include "efEffect/battle_status_effects.h"

#include <cmath>
#include <numbers>

#include "core/random.h"
#include "efEffect/axis_streak.h"
#include "efEffect/billboard_builder.h"
#include "efEffect/effect_task.h"
#include "efEffect/effect_timing.h"
#include "efEffect/effect_values.h"
#include "efEffect/motion_tracks.h"
#include "efEffect/random_vectors.h"
#include "efEffect/smoke_particles.h"
#include "efEffect/status_visuals.h"
#include "efEffect/thunder_ball.h"
#include "scene/effects/effect_sound.h"
#include "scene/effects/effect_table.h"

namespace {
// Drives the battle status effects: smoke and falling streaks run as tasks that emit particles
// over time, while the rising sparks are spawned all at once and the thunder ball is handed to its
// own task. Each task's Update asks how many emission moments the step crossed and emits that
// many, so the amount does not depend on the frame rate. The Start functions refuse an unusable
// size and return the task; the matching Create functions choose scale or colour and answer only
// whether it started.
constexpr double kPuffPeriod = 0.04, kBubblesFrom = 0.6, kSmokeLife = 1.2;
constexpr double kStreakPeriod = 0.015;
constexpr int32_t kStreakCount = 60;
constexpr uint32_t kDownerColour = 0xC8C85032;
constexpr uint32_t kDownerCode78Colour = 0xC83232C8;
constexpr int32_t kWispCount = 60;

D3DXVECTOR3 BattleStatusEffectsPoint(const float* p) { return {p[0], p[1], p[2]}; }

}  // namespace

namespace efEffect {

// Both looks run through the same class; the flag decides whether the puffs give way to bubbles,
// so the second look smokes to its end.
const BatSmokeLook kBatPoisonLook{0xA032C832, 0x7832C832, true, "ef807z"};
const BatSmokeLook kBatFailItemLook{0xA0C86432, 0x78C86432, false, "ef103"};

CBatPoison::CBatPoison(const D3DXVECTOR3& anchor, float size, const BatSmokeLook& look)
    : CEffect(kNeverDrawnLayer),
      anchor(anchor),
      size(size),
      smokeColour(look.smokeColour),
      bubbleColour(look.bubbleColour),
      bubbles(look.bubbles) {
  resources.AddTexture("smoke_00");
  PlaySoundEffect(0, 100, "ef072");
  PlaySoundEffect(0, 100, look.sound);
}

bool CBatPoison::Update(double step) {
  // Each emission is placed at its own moment, so that the one at 0.6 s is already a bubble.
  const double first = localTime - step;
  const int32_t n = ticks_crossed(localTime, step, kPuffPeriod);
  // The first multiple of the period after the step's start: a step from 0.05 to 0.10 gives
  // floor(1.25) + 1 = 2, so 0.08.
  const double firstTick = (std::floor(first / kPuffPeriod) + 1) * kPuffPeriod;
  for (int32_t i = 0; i < n; ++i) {
    const double moment = firstTick + i * kPuffPeriod;
    // The small tolerance keeps the fifteenth emission, 15 * 0.04 = 0.6, a bubble even if rounding
    // lands it just below.
    if (bubbles && moment >= kBubblesFrom - 1e-9)
      Bubble();
    else
      Puff();
  }
  return localTime < kSmokeLife;
}

void CBatPoison::Puff() const {
  D3DXVECTOR3 v;
  RandomVectorInShell(v, 3.0f, 1.0f);
  const D3DXVECTOR3 offset = D3DXVECTOR3(v.x, v.y + 5, v.z) * size;
  const float cloud = (1 + RandomFloatClosed()) * size;
  // The sideways velocity is minus half the offset, which draws a puff toward the anchor's
  // vertical from whichever side it starts. The fall of 3 to 5 is not scaled by the size.
  const D3DXVECTOR3 velocity(-offset.x / 2, -2 * RandomFloatClosed() - 3, -offset.z / 2);
  SpawnSmokeCloud(anchor + offset, cloud, smokeColour, &velocity, false, 0, 1);
}

void CBatPoison::Bubble() const {
  D3DXVECTOR3 v;
  RandomVectorInShell(v, 6.0f, 2.0f);
  const D3DXVECTOR3 at = anchor + D3DXVECTOR3(v.x, v.y + 2.5f, v.z) * size;
  const float h = (0.3f + 0.2f * RandomFloatClosed()) * size;
  // A bubble climbs 1.5 to 2.5 sizes over its one second.
  const float rise = size * (1.5f + RandomFloatClosed());
  BillboardBuilder(bubbleLayer, 1.0)
      .at(at)
      .size(h)
      .colour(bubbleColour)
      .texture("bubble_00")
      .move_to(at + D3DXVECTOR3(0, rise, 0), t_lerp)
      .fade(0.1f, 0.7f)
      .depth_test(false)
      .spawn_sprite(BubbleSheet());
}

CDowner::CDowner(const D3DXVECTOR3& anchor, float size, uint32_t colour)
    : CEffect(kNeverDrawnLayer), anchor(anchor), size(size), colour(colour) {
  PlaySoundEffect(0, 100, "ef064");
  PlaySoundEffect(0, 100, "ef098");
}

// Moves only the streaks still to come, as those in flight had their path worked out when spawned.
// The pointer must give three floats.
void CDowner::SetPosition(const float* point) { anchor = BattleStatusEffectsPoint(point); }

bool CDowner::Update(double step) {
  for (int32_t n = ticks_crossed(localTime, step, kStreakPeriod); n > 0; --n) {
    Streak();
    // The count is tested inside the loop, so a long step cannot emit more than 60 streaks. At one
    // each 0.015 s the effect lasts about 0.9 s.
    if (++emitted >= kStreakCount) return false;
  }
  return true;
}

void CDowner::Streak() const {
  // In sizes: streaks start 0.3 to 1 out from the vertical and 3 to 3.5 above the anchor, and end
  // 1 to 1.5 below it with no overshoot.
  static constexpr falling_streak_t kShape{0.3f, 0.7f, 3, 1, 0, 0.2f, 0.8f};
  SpawnFallingStreak(kShape, anchor, size, colour);
}

}  // namespace efEffect

efEffect::CBatPoison* StartBatPoison(const D3DXVECTOR3& point, float size) {
  if (!UsablePower(size)) return nullptr;
  return StartTask<efEffect::CBatPoison>(point, size, efEffect::kBatPoisonLook);
}

efEffect::CBatPoison* StartBatFailItem(const D3DXVECTOR3& point, float size) {
  if (!UsablePower(size)) return nullptr;
  return StartTask<efEffect::CBatPoison>(point, size, efEffect::kBatFailItemLook);
}

efEffect::CDowner* StartDowner(const D3DXVECTOR3& point, float size, uint32_t colour) {
  if (!UsablePower(size)) return nullptr;
  return StartTask<efEffect::CDowner>(point, size, colour);
}

bool CreateBatPoison(const D3DXVECTOR3& target, float power) {
  // The size is a third of the power, so power 3 gives size 1; the streak effects take the power
  // undivided.
  return StartBatPoison(target, power / 3) != nullptr;
}

bool CreateBatFailItem(const D3DXVECTOR3& target, float power) {
  return StartBatFailItem(target, power / 3) != nullptr;
}

bool CreateDowner(const D3DXVECTOR3& target, float power) {
  return StartDowner(target, power, kDownerColour) != nullptr;
}

bool CreateDownerCode78(const D3DXVECTOR3& target, float power) {
  return StartDowner(target, power, kDownerCode78Colour) != nullptr;
}

bool CreateRisingSparks(const D3DXVECTOR3& target, float power) {
  if (!UsablePower(power)) return false;
  bool made = false;
  for (int32_t i = 0; i < kWispCount; ++i) {
    // Runs from 0 to 59/60 and sets height, size, radius and phase together. At power 1, wisp 30
    // has 0.5: it stands 1.1 up, is 0.55 to 0.7 large and circles at sin(pi/2) / 5 = 0.2, the
    // widest. Wisp 0 has no size at all.
    const float d = static_cast<float>(i) / kWispCount;
    const float q = (1.1f + 0.3f * RandomFloatClosed()) * power * d;
    const double life = 1.2 + 0.3 * RandomFloatClosed();
    made = SpawnSpiralWisp(target + D3DXVECTOR3(0, 2.2f * power * d, 0), q, q,
                           std::sin(std::numbers::pi_v<float> * d) * power / 5,
                           4 * std::numbers::pi_v<float> * d, life) ||
           made;
  }
  PlaySoundEffect(0, 100, "ef073");
  PlaySoundEffect(0, 100, "ef810");
  return made;
}

bool CreateThunderBall(const D3DXVECTOR3& target, float power) {
  if (!UsablePower(power)) return false;
  const bool made = StartTask<CThunderBall>(target, 3 * power, 0.7f, true, 0.5) != nullptr;
  // Played whether or not the task started, so the sound is no sign of success.
  PlaySoundEffect(0, 100, "ef153");
  return made;
}

bool SpawnSpiralWisp(const D3DXVECTOR3& point, float size, float endSize, float radius, float phase,
                     double life) {
  const float angle = 2 * std::numbers::pi_v<float> * RandomFloatClosed();
  // Each axis of the picture is mirrored at random: u = 1 runs the texture from 1 to 0, u = 0 from
  // 0 to 1.
  const float u = (NextRandom() & 1) != 0 ? 1.0f : 0.0f;
  const float v = (NextRandom() & 1) != 0 ? 1.0f : 0.0f;
  // Four orbits for each second of life, so 1.2 s gives 4.8 turns; the picture itself turns only
  // once a second.
  const auto turns = static_cast<float>(8 * std::numbers::pi_v<float> * life);
  CPrimitive* wisp =
      BillboardBuilder(3, life)
          .at(point)
          .size(size)
          .angle(angle)
          .colour(0x50C86432)
          .uv(u, v, 1 - u, 1 - v)
          .texture("wind_00")
          .grow_to(endSize, endSize, t_pow2)
          .turn_to(angle + static_cast<float>(2 * std::numbers::pi_v<float> * life), t_lerp)
          .fade(0.2f, 0.8f)
          .spawn_primitive();
  if (wisp == nullptr) return false;
  // The track is set on the finished primitive, hence the null check before it. Only the phase
  // differs between its two ends, so the radius holds throughout.
  wisp->positionTrack =
      MotionTrack(OrbitVec3, t_lerp, {phase, 0, radius}, {phase + turns, 0, radius});
  return true;
}
