// The laser and the last attacks.
#include "efEffect/last_attacks.h"

#include <cmath>
#include <numbers>

#include "battle/ai/effect_calls.h"
#include "core/random.h"
#include "efEffect/billboard_builder.h"
#include "efEffect/effect_curves.h"
#include "efEffect/effect_spawners.h"
#include "efEffect/effect_task.h"
#include "efEffect/effect_timing.h"
#include "efEffect/explode.h"
#include "efEffect/ring_model_builder.h"
#include "efEffect/screen_fade.h"
#include "scene/effects/effect_sound.h"
#include "scene/effects/effect_table.h"

namespace efEffect {

namespace {
// Runs timed attacks by spawning short-lived billboards, ring models, sounds and shakes; the tasks
// draw nothing themselves. The laser makes its beam on construction and its update adds muzzle
// pieces until near the end. The bomb's update scales its own clock, hands the first three local
// seconds to the gathering, then fires rings, blast and flash as that clock crosses fixed moments.
// The curse runs the same timeline with another look and a clock of 2. The creators at the end
// refuse non-finite numbers before starting a task.
constexpr uint32_t kLaserOrange = 0xC86432;
constexpr double kMuzzlePeriod = 0.05;
constexpr double kSparkPeriod = 0.03;
constexpr double kPillarPeriod = 0.3;

// Each bomb keeps a reference to its look, not a copy, so a look has to outlive the tasks using
// it. These constants have static storage for that.
constexpr LastAttackLook kBombLook{0xC86464C8, 0xFF6464C8,    0x64FFFFFF,
                                   0xFFFFFFFF, kFadeAdditive, 5.0};
constexpr LastAttackLook kCurseLook{0xC8141450, 0xFF141450, 0x64000000, 0xFF000000, 1, 1.5};

void Shake(double duration, float amplitude) {
  orvane::battle::battle_add_directional_effect({duration, amplitude, 1.0f, 1.0f, 1.0f});
}

void Play(const char* sound) { PlaySoundEffect(0, 100, sound); }

}  // namespace

CLaser::CLaser(const D3DXVECTOR3& start, float angle, float length, float width, double duration)
    : CEffect(kNeverDrawnLayer),
      duration(duration),
      start(start),
      direction(std::sin(angle), 0, std::cos(angle)),
      length(length),
      width(width) {
  // The beam starts with no width and opens to half of `width`. The texture's v range follows
  // length / width to keep its proportions: 200 long and 10 wide gives 0.25 * 20 = 5 repeats.
  BillboardBuilder beam(3, duration);
  beam.at(start)
      .size(0, length)
      .pivot(0, 1)
      .uv(0.75f, 0, 1, 0.25f * length / width)
      .texture("beam_02")
      .grow_to(width / 2, length, QuickEnvelopeCurve)
      .scroll_uv(0, -5, 0, -5, t_lerp);
  beam.spawn_primitive(direction, true, true);
}

bool CLaser::Update(double step) {
  const double t = localTime;
  const double muzzleEnd = 0.9 * duration;
  // `t - step` is where this step began. A long step can owe several pieces, and the loop drops
  // those that would start after the muzzle's end. With a duration of 2 the end is 1.8: a step of
  // 0.1 from 1.78 allows 1.78 but stops at 1.83.
  if (t - step < muzzleEnd) {
    const int32_t ticks = ticks_crossed(t, step, kMuzzlePeriod);
    for (int32_t i = 0; i < ticks && !(muzzleEnd < t - step + kMuzzlePeriod * i); ++i)
      SpawnMuzzle();
  }
  return duration > t;
}

void CLaser::SpawnMuzzle() const {
  const float o = 0.8f * width;
  BillboardBuilder ring(3, 0.3);
  ring.at(start)
      .size(0)
      .colour(0x78000000 | kLaserOrange)
      .texture("circle_02")
      .grow_to(1.1f * o, 1.1f * o, t_sqrt2)
      .fade(0, 0.7f);
  ring.spawn_primitive(direction, true, true);
  // A random start angle keeps successive bands from lining up, since a band lives 0.3 s and a new
  // one comes every 0.05 s.
  const float angle = 2 * std::numbers::pi_v<float> * RandomFloatClosed();
  RingModelBuilder band(3, 0.3);
  // While it lives, the band flattens along the beam from 4 * o to 0, widens from 0.7 * o to o and
  // turns by 9 degrees. The orange constant has no alpha, so one row starts transparent and the
  // other gets 0x64.
  band.ring(12, 1.5f, 1.0f)
      .texture("effect09")
      .at(start)
      .scale(0.7f * o, 4 * o, 0.7f * o)
      .angle(angle)
      .row_colours(kLaserOrange, 0x64000000 | kLaserOrange)
      .fade_alpha_rows(0, 0x64, t_lerp)
      .uv(0, 0, 3, 1)
      .axis(direction, true)
      .scale_to(o, 0, o, t_lerp)
      .turn_to(angle + 0.15707963f, t_lerp)
      .fade(0.2f, 0.6f, t_pow2);
  band.spawn();
}

CLastBomb::CLastBomb(const D3DXVECTOR3& centre, float scale)
    : CLastBomb(centre, scale, kBombLook, 1) {}

CLastBomb::CLastBomb(const D3DXVECTOR3& centre, float scale, const LastAttackLook& look,
                     int32_t clock)
    : CEffect(kNeverDrawnLayer), centre(centre), s(scale), look_(look), clock_(clock) {
  Shake(1.0, 0.4f);
  Play("ef075");
  Play("ef104");
}

bool CLastBomb::Update(double step) {
  // `localTime` already includes one plain step here, so only the extra part is added. For a clock
  // of 2 and a step of 0.1 that is another 0.1, and `dt` becomes 0.2 so that `t - dt` is still the
  // previous moment.
  localTime += (clock_ - 1) * step;
  const double dt = clock_ * step;
  const double t = localTime;
  if (t - dt < 3) return Gather(t, dt);
  // The three moments share one branch, so a step that crosses more than one of them makes a
  // single ring and sound.
  if (crosses(t, dt, 3.8) || crosses(t, dt, 3.9) || crosses(t, dt, 4.0)) {
    SpawnImplosionRing();
    Play("ef082");
    return true;
  }
  if (crosses(t, dt, 4.5)) {
    Blast();
    return true;
  }
  // These are local seconds: the bomb flashes 5.5 s after its start, the curse after 2.75 s. The
  // flash has its own lifetime and does not depend on this task, which ends one local second
  // later.
  if (crosses(t, dt, 5.5)) {
    CreateScreenFlash(look_.flash, look_.flashBlend, look_.flashLife, 0.333, 0.666);
    return true;
  }
  return !(t >= 6.5);
}

bool CLastBomb::Gather(double t, double dt) {
  // Counted in local time, so bomb and curse both emit about 100 sparks over the gathering, the
  // curse in half the real time.
  for (int32_t i = ticks_crossed(t, dt, kSparkPeriod); i > 0; --i) SpawnGatheringSpark();
  if (stage == 0 && crosses(t, dt, 0.5)) SpawnCoreGlows();
  // The stage changes before the pillar test below, so pillars can start in this same step and
  // never see a time under 1.
  if (stage == 0 && crosses(t, dt, 1.0)) {
    Shake(3.0, 0.8f);
    stage = 1;
  }
  if (stage == 1) SpawnPillars(t, ticks_crossed(t, dt, kPillarPeriod));
  if (crosses(t, dt, 1.0) || crosses(t, dt, 2.0)) Play("ef104");
  return true;
}

void CLastBomb::SpawnGatheringSpark() const {
  const float a1 = 2 * std::numbers::pi_v<float> * RandomFloat();
  const float a2 = 2 * std::numbers::pi_v<float> * RandomFloat();
  // The two angles give a vector of length 1, so the spark starts exactly `distance` away, between
  // 10 and 15 times the scale, and is then drawn in to the centre.
  const D3DXVECTOR3 way(std::cos(a2) * std::cos(a1), std::sin(a1), std::sin(a2) * std::cos(a1));
  const float distance = (10 + 5 * RandomFloatClosed()) * s;
  BillboardBuilder spark(3, 0.8 + 0.2 * RandomDouble01());
  spark.at(centre + way * distance)
      .size((1.8f + 1.8f * RandomFloatClosed()) * s)
      .colour(look_.glow)
      .texture("ball_02")
      .depth_test(false)
      .move_to(centre, t_pow2)
      .fade(0.2f, 0.9f);
  spark.spawn();
}

void CLastBomb::SpawnCoreGlows() const {
  // A life of 4.2 s from 0.5 s carries the bomb's glows to 4.7 s, just past the blast at 4.5 s, so
  // the core does not go dark before it.
  for (const float size : {5 * s, 10 * s}) {
    BillboardBuilder glow(3, 4.2);
    glow.at(centre)
        .size(0)
        .colour(look_.bright)
        .texture("ball_03")
        .depth_test(false)
        .grow_to(size, size, t_sqrt)
        .fade(0.4f, 0.9f);
    glow.spawn();
  }
}

void CLastBomb::SpawnPillars(double t, int32_t ticks) const {
  // Pillars made later are wider. At scale 1 the width goes from 2.5 at one second to about 3.33
  // at three seconds.
  const float width = static_cast<float>(((t - 1) / 6 + s) * 2.5);
  // Two pillars per tick, and the parity of `k` turns one of them each way.
  for (int32_t k = 0; k < 2 * ticks; ++k) {
    const float m = (0.9f + 0.2f * RandomFloatClosed()) * width;
    BillboardBuilder pillar(3, 1 + 0.3 * RandomDouble01());
    pillar.at(centre - D3DXVECTOR3(0, 2 * s, 0))
        .size(m / 2, 0)
        .pivot(0, -1)
        .colour(look_.glow)
        .texture("ball_02")
        .depth_test(false)
        .grow_to(1.25f * m, 5 * m, t_lerp)
        .turn_to(k % 2 != 0 ? std::numbers::pi_v<float> : -std::numbers::pi_v<float>, t_sqrt)
        .fade(0.4f, 0.9f);
    pillar.spawn();
  }
}

void CLastBomb::SpawnImplosionRing() const {
  // The flat ring shrinks from 40 times the scale to nothing in 0.5 s. One row uses the bright
  // colour and the other the same colour with its alpha cleared, which gives a soft edge.
  RingModelBuilder ring(3, 0.5);
  ring.ring(32, 0.3f, 1.0f)
      .texture("effect06")
      .at(centre)
      .scale(40 * s, 0, 40 * s)
      .angle(0)
      .uv(0, 0, 8, 1)
      .row_colours(look_.bright, look_.bright & 0x00FFFFFF)
      .fade_colour_rows(t_lerp)
      .face_camera()
      .depth_test(false)
      .scale_to(0, 0, 0, t_pow2)
      .fade(0.3f, 1.0f);
  ring.spawn();
}

void CLastBomb::Blast() const {
  // Two streaks of equal width, one four times as high as the other, both thinning to zero height
  // over 2 s.
  for (const float height : {s, 4 * s}) {
    BillboardBuilder streak(3, 2.0);
    streak.at(centre)
        .size(120 * s, height)
        .colour(look_.bright)
        .texture("ball_02")
        .depth_test(false)
        .grow_to(120 * s, 0, t_lerp);
    streak.spawn();
  }
  BillboardBuilder flare(3, 2.0);
  flare.at(centre).size(15 * s).colour(look_.bright).texture("ball_03").depth_test(false);
  flare.fade(0, 0.2f).spawn();
  BillboardBuilder wide(3, 2.0);
  wide.at(centre).size(30 * s).colour(look_.bright).texture("ball_03").depth_test(false);
  wide.grow_to(36 * s, 0, t_lerp).spawn();
  SpawnGrowBillboard(centre, "circle_17", 60 * s, look_.glow, 3, 0.6);
  SpawnGrowBillboard(centre, "ring00", 50 * s, look_.ring, 3, 2.0);
  StartTask<CExplode>(centre + D3DXVECTOR3(0, 5 * s, 0), 10 * s, 0.0f, 40 * s, false, look_.bright,
                      1u, true, 3.0);
  Shake(3.0, 1.5f);
  for (const char* sound : {"ef929", "ef078", "ef079"}) Play(sound);
}

// With a clock of 2 the blast comes at 2.25 real seconds and the task ends at 3.25.
CLastCurse::CLastCurse(const D3DXVECTOR3& centre, float scale)
    : CLastBomb(centre, scale, kCurseLook, 2) {}

}  // namespace efEffect

namespace {

bool LastAttacksFinite(const D3DXVECTOR3& point, float power) {
  return std::isfinite(point.x) && std::isfinite(point.y) && std::isfinite(point.z) &&
         std::isfinite(power);
}

// A task that could not be started becomes an empty handle, so callers need no null check.
effect_handle_t HandleOf(const CEffect* task) {
  return task != nullptr ? EffectHandleOf(*task) : effect_handle_t{};
}

}  // namespace

bool CreateLaser(const D3DXVECTOR3& point, float power, float yaw) {
  // The yaw is tested apart because the shared check covers just the point and the power.
  if (!LastAttacksFinite(point, power) || !std::isfinite(yaw)) return false;
  for (const char* sound : {"ef925b", "ef077c", "ef048", "ef082", "ef810"})
    PlaySoundEffect(0, 100, sound);
  // Sounds and shine start before the laser task, so they can play even when the result is false.
  SpawnShineSet(point, 3 * power, 2.0);
  return StartTask<efEffect::CLaser>(point, yaw, 200.0f, power, 2.0) != nullptr;
}

effect_handle_t CreateLastBomb(const D3DXVECTOR3& point, float power) {
  if (!LastAttacksFinite(point, power)) return {};
  return HandleOf(StartTask<efEffect::CLastBomb>(point, power / 10));
}

effect_handle_t CreateLastCurse(const D3DXVECTOR3& point, float power) {
  if (!LastAttacksFinite(point, power)) return {};
  return HandleOf(StartTask<efEffect::CLastCurse>(point, power / 10));
}
