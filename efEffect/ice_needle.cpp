// The ice needles and the crushing ice spike.
#include "efEffect/ice_needle.h"

#include <algorithm>
#include <cmath>
#include <numbers>
#include <string>

#include "core/random.h"
#include "efEffect/billboard_builder.h"
#include "efEffect/burst_spawners.h"
#include "efEffect/effect_curves.h"
#include "efEffect/effect_spawners.h"
#include "efEffect/effect_task.h"
#include "efEffect/effect_timing.h"
#include "efEffect/effect_values.h"
#include "efEffect/glaciation.h"
#include "efEffect/ice_spike.h"
#include "media/device/d3d_texture.h"
#include "scene/effects/effect_model.h"
#include "scene/effects/effect_sound.h"
#include "scene/effects/effect_table.h"

namespace {
// The first step that crosses a multiple of this many seconds raises the spike in
// CCrushIce::Update; its `spawned` flag keeps later ticks from raising another.
constexpr double kCrushInterval = 0.01;
// The longest texture title a shatter names its pieces by.
constexpr size_t kTitleLength = 511;

// The file name of the texture without its folder and extension, at most `kTitleLength`
// characters; "ice_00" when the spike has no texture.
std::string TextureTitle(const D3DTexture* texture) {
  // The fallback is the texture IceSpike gives each spike, so a shatter always has a name to pass
  // on.
  if (texture == nullptr || texture->path.empty()) return "ice_00";
  const std::string& path = texture->path;
  // Both kinds of slash end a folder, so "fx\ice/ice_00.dds" is cut down to "ice_00.dds" before
  // the extension goes.
  const size_t slash = path.find_last_of("/\\");
  std::string title = slash == std::string::npos ? path : path.substr(slash + 1);
  // Searching the title and not the whole path keeps a dot in a folder name from cutting it. A dot
  // in first place is kept, since cutting there would leave an empty title.
  const size_t dot = title.find_last_of('.');
  if (dot != std::string::npos && dot > 0) title.resize(dot);
  if (title.size() > kTitleLength) title.resize(kTitleLength);
  return title;
}

// One "ice_01" shard flying out and up from the spike; `steep` shards rise twice as high.
void ThrowIceShard(const D3DXVECTOR3& from, float z, float rise) {
  // With draws from 0 to 1 the half size runs from 0.1 z down to 0.04 z. Each value here has its
  // own statement, which fixes the order of the draws; moved into one argument list, that order
  // would be unspecified.
  const float half = (0.1f - 0.06f * RandomFloatClosed()) * z;
  const double life = 0.4 + 0.1 * RandomDouble01();
  const float turn = 2 * std::numbers::pi_v<float> * RandomFloatClosed();
  const float g = 2 * std::numbers::pi_v<float> * RandomFloatClosed();
  const float reach = (0.7f + 0.6f * RandomFloatClosed()) * z;
  // The sideways part has length 1 before scaling and `rise` is added on top, so the path is
  // longer than `reach`: with reach 3 and rise 2 the shard ends 3 out and 6 up.
  const D3DXVECTOR3 to = from + D3DXVECTOR3(std::cos(g), rise, std::sin(g)) * reach;
  BillboardBuilder(3, life)
      .texture("ice_01")
      .at(from)
      .size(half)
      .angle(turn)
      .colour(0xC86464C8)
      .move_to(to, t_sqrt)
      .fade(0.1f, 0.7f)
      .delay(0.15 * RandomDouble01())
      .depth_test(false)
      .spawn();
}

// The shared glow of the spikes: "ball_02" of half size `half` fading in over a tenth of its life.
void SpawnIceGlow(const D3DXVECTOR3& at, float half, uint32_t colour, double life) {
  BillboardBuilder(3, life)
      .texture("ball_02")
      .at(at)
      .size(half)
      .colour(colour)
      .fade(0.1f, 0.9f)
      .depth_test(false)
      .spawn();
}

// A spike of size unit s at `at` along `axis`, growing by `grow`, with its slow random UV scroll.
CEffectModel* SpawnSpike(double life, const D3DXVECTOR3& at, const D3DXVECTOR3& axis, float s,
                         TweenCurveFn grow) {
  RingModelBuilder spike = IceSpike(3, life, at, axis, s, 3 * s, grow);
  // The scroll starts from the rectangle 0, 0, 2, 3 set in IceSpike. Only the first two values
  // move; repeating 2 and 3 keeps the texture from stretching on the way.
  const float u0 = 0.1f * RandomFloatClosed();
  const float v0 = 0.1f + 0.2f * RandomFloatClosed();
  spike.uv_to(u0, v0, 2, 3, t_lerp);
  return spike.spawn();
}

}  // namespace

namespace efEffect {

CIceNeedle::CIceNeedle(const D3DXVECTOR3& origin, const D3DXVECTOR3& direction, float spacing,
                       uint32_t count)
    : CEffect(3), origin(origin), direction(direction), spacing(spacing), count(count) {
  resources_.AddTexture("ice_00");
  resources_.AddTexture("cross_00");
  resources_.AddTexture("wind_00");
}

// One step can cross several ticks, so the loop plants every needle that is due and stops at
// `count`. Plant gets both the needle's place in the row and its place within this step.
bool CIceNeedle::Update(double step) {
  const int32_t due = ticks_crossed(localTime, step, kInterval);
  for (int32_t i = 0; i < due && spawned < count; ++i) Plant(spawned++, i);
  if (localTime >= kPartLife) {
    PlaySoundEffect(0, 100, "ef095");
    PlaySoundEffect(0, 100, "ef376");
  }
  // The row lives until its last needle has had its full life: ten needles take 9 * 0.05 + 0.5 =
  // 0.95 s. Converting `count` before subtracting keeps a count of 0 from wrapping round.
  return (double(count) - 1) * kInterval + kPartLife > localTime;
}

void CIceNeedle::Plant(uint32_t m, int32_t i) const {
  const float s = spacing;
  // With spacing 5, needle 2 stands 2 * 1.5 * 5 = 15 along the row, and each needle is lifted 0.3
  // above the line.
  const D3DXVECTOR3 P = origin + direction * (float(m) * 1.5f * s) + D3DXVECTOR3(0, 0.3f, 0);
  // Two spikes share the same point and axis; each draws its own side count and UV scroll, so they
  // need not coincide.
  for (int k = 0; k < 2; ++k) {
    CEffectModel* spike = SpawnSpike(kPartLife, P, {0, 1, 0}, s, IceNeedleGrowCurve);
    if (spike == nullptr) continue;
    // Sets the age the spike would have if planted exactly at m * 0.05 s. At a row time of 0.23,
    // needle 4 starts 0.03 s into its life, so a long step does not bunch the growth and the
    // shattering together.
    spike->localTime = localTime - double(m) * kInterval;
    spike->afterLife = IceNeedleShatter;
    // Carries the throw distance to IceNeedleShatter, which has only the spike to read from.
    // CreateIceNeedle makes the spacing count / 2 + 3, so twice it is a whole number: 4 needles
    // give 10.
    spike->afterLifeParameter = ClampedCount(2.0 * s, UINT32_MAX);
  }
  SpawnIceGlow(P, 1.4f * s, 0xA0643296, kPartLife);
  SpawnIceGlow(P, 1.4f * s, 0xA06464C8, kPartLife);
  for (int k = 0; k < 2; ++k) {
    const float F = (0.8f + 0.4f * RandomFloatClosed()) * 2.8f * s;
    SpawnWindRing(P, 0.4f * F, F, 0x64FFFFFF, 1, kPartLife);
    SpawnWindRing(P, 0.2f * F, 0.7f * F, 0x64FFFFFF, 1, kPartLife);
    // The delay counts within this step and not along the row: needles planted together open their
    // flat rings 0.08 s apart, and a needle planted alone opens its rings at once.
    Delayed(SpawnGrowPrimitiveSqrt(P, "circle_04", 1.2f * F, 0x3CFFFFFF, nullptr, 0.4), 0.08 * i);
  }
  PlaySoundEffect(0, 100, "ef051");
}

CCrushIce::CCrushIce(const D3DXVECTOR3& position, const D3DXVECTOR3& direction, float size,
                     bool last, double duration)
    : CEffect(kNeverDrawnLayer),
      duration(duration),
      position(position),
      direction(direction),
      size(size),
      last(last ? 1 : 0) {
  resources_.AddTexture("ice_00");
  resources_.AddTexture("cross_00");
  resources_.AddTexture("wind_00");
}

// Raises the spike once, waits for `duration`, then ends with or without the closing sounds. While
// `spawned` is 0 it keeps running, so even a very short duration cannot end it before the spike is
// raised.
bool CCrushIce::Update(double step) {
  if (crosses(localTime, step, 0.01)) {
    PlaySoundEffect(0, 100, "ef376");
    PlaySoundEffect(0, 100, "ef051");
  }
  if (spawned == 0 && ticks_crossed(localTime, step, kCrushInterval) > 0) {
    spawned = 1;
    Raise();
  }
  if (spawned == 0 || localTime < duration) return true;
  // A spike without the last flag ends silently at its duration.
  if (last == 0) return false;
  PlaySoundEffect(0, 100, "ef095");
  PlaySoundEffect(0, 100, "ef376");
  // The larger sizes add to the closing sounds: 0.7 plays three of them, 0.9 plays all four.
  if (size >= 0.6f) PlaySoundEffect(0, 100, "ef806");
  if (size >= 0.8f) PlaySoundEffect(0, 100, "ef803");
  return false;
}

void CCrushIce::Raise() const {
  const float s = size;
  // The time left, not the full duration, goes to the spike and its glows so that they end
  // together with this task: raised at 0.01 of 2 s, they live 1.99 s.
  const double R = duration - localTime;
  if (CEffectModel* spike = SpawnSpike(R, position, direction, s, CrystalGrowCurve)) {
    spike->afterLife = ShatterCrystal;
    // The fraction is dropped, so a size of 0.5 passes 2 to ShatterCrystal.
    spike->afterLifeParameter = ClampedCount(5.0 * s, UINT32_MAX);
  }
  for (int k = 0; k < 2; ++k) {
    const double D = 0.7 + 0.2 * RandomFloatClosed();
    const float F = (0.8f + 0.4f * RandomFloatClosed()) * 3.5f * s;
    SpawnWindRing(position, 0.4f * F, F, 0x78FFFFFF, 1, D);
    SpawnWindRing(position, 0.2f * F, 0.7f * F, 0x78FFFFFF, 1, D);
  }
  for (int k = 0; k < 2; ++k) {
    SpawnIceGlow(position, 0.6f * s, 0x406464C8, R);
    // The random distance runs up to 3 s, the full length SpawnSpike gives the spike, so these
    // glows lie somewhere along its axis while the one above stays at its foot.
    SpawnIceGlow(position + direction * (RandomFloatClosed() * 3 * s), 0.4f * s, 0xA0643296, R);
    SpawnIceGlow(position + direction * (RandomFloatClosed() * 3 * s), 0.4f * s, 0xA03232C8, R);
    const D3DXVECTOR3 at = position + direction * (RandomFloatClosed() * 3 * s);
    const float half = (2 + 2 * RandomFloatClosed()) * s;
    // The sparkle's life does not depend on the time left, so it can outlast a short spike.
    const double life = 1.5 + 0.7 * RandomFloatClosed();
    SpawnCrossSparkle(at, half, std::numbers::pi_v<float> / 4, 0xFF6464C8, life);
  }
}

}  // namespace efEffect

// Both halves meet at 1 when x is a quarter, so the growth does not jump; x = 0.0625 gives 0.5. A
// needle living 0.5 s is at full length after 0.125 s. x must not be negative, or the root is not
// a number.
float IceNeedleGrowCurve(double x) { return x < 0.25 ? float(std::sqrt(4 * x)) : 1.0f; }

bool IceNeedleShatter(CEffectModel* spike) {
  const std::string title = TextureTitle(spike->texture);
  ShatterSpike(spike, title.c_str());
  const uint32_t n = spike->afterLifeParameter;
  // The triangles are already thrown by now; a parameter of 0 leaves out only the streaks and
  // shards.
  if (n == 0) return false;
  const float z = float(n);
  const D3DXVECTOR3 from(spike->position[0], spike->position[1], spike->position[2]);
  for (int k = 0; k < 2; ++k) {
    CrystalStreak streak;
    streak.life = 0.7 + 0.4 * RandomFloatClosed();
    streak.half = 0.6f + 0.6f * RandomFloatClosed();
    streak.reach = (0.7f + 0.6f * RandomFloatClosed()) * z;
    RandomDirection(streak.direction);
    ThrowCrystalStreak(from, streak, true);
  }
  for (const float rise : {2.0f, 2.0f, 1.0f, 1.0f}) ThrowIceShard(from, z, rise);
  return false;
}

bool CreateIceNeedle(const D3DXVECTOR3& point, float power, float facing) {
  if (!UsablePower(power) || !std::isfinite(facing)) return false;
  // Power 23 gives 4 needles, a spacing of 5 and spikes at 0, 7.5, 15 and 22.5 along the row.
  // Power 3 truncates to 0 and is raised to 1 needle.
  const uint32_t count = std::max(1u, ClampedCount(double(power) / 5, efEffect::kMostIceNeedles));
  const float spacing = float(count) * 0.5f + 3;
  // Facing 0 points along +z. The vector has length 1, which Plant relies on for the distance
  // between needles.
  const D3DXVECTOR3 direction(std::sin(facing), 0, std::cos(facing));
  return StartTask<efEffect::CIceNeedle>(point, direction, spacing, count) != nullptr;
}
