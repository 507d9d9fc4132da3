// The cure and upper effects.
#include "efEffect/cure_upper.h"

#include <array>
#include <cmath>
#include <numbers>

#include "core/random.h"
#include "efEffect/axis_streak.h"
#include "efEffect/band_rings.h"
#include "efEffect/billboard_builder.h"
#include "efEffect/effect_task.h"
#include "efEffect/effect_timing.h"
#include "efEffect/effect_values.h"
#include "efEffect/random_vectors.h"
#include "scene/effects/effect_sound.h"
#include "scene/effects/effect_table.h"

namespace {
// Runs two timed effects and a single sparkle, all built from billboards, streaks and bands that
// live on after their spawner ends. CCure spins wind rings, pauses, then bursts once and ends;
// CUpper throws bands and streaks until its streak count is reached. CUpper and the sparkle pass
// their colours through NextPaletteColour, whose cursors are shared by all effects and keep their
// place until ResetPaletteCycles.
constexpr int32_t kCureUpperEffectLayer = 3;
constexpr uint32_t kCureColour = 0xC8C85032;
// These index `g_paletteIndex`, one cursor for each kind of piece, so bands, streaks and sparkles
// step through the palette without disturbing each other. A new user needs a larger array.
constexpr int32_t kBandPalette = 0, kStreakPalette = 1, kSparklePalette = 2;
constexpr int32_t kLastStreak = 59;

constexpr std::array<uint32_t, 7> kPalette = {0xC83232, 0xC86432, 0x969632, 0x32C832,
                                              0x5FBEFF, 0x3232C8, 0x643296};
std::array<int32_t, 3> g_paletteIndex{};

uint32_t Opaque(uint32_t colour) { return colour | 0xFF000000; }

// Reads three floats without a null check, so the pointer must be valid.
D3DXVECTOR3 Point(const float* p) { return {p[0], p[1], p[2]}; }

}  // namespace

uint32_t NextPaletteColour(int32_t user, uint32_t colour) {
  // Any non-zero rgb is returned as it is and leaves the cursor alone; zero rgb asks for the
  // palette, so plain black can't be shown. From a reset, 0x80000000 gives 0xC83232 with alpha
  // 0x80, then 0xC86432, and the eighth call is back at the first entry.
  if ((colour & 0x00FFFFFF) != 0) return colour;
  int32_t& index = g_paletteIndex[user];
  const uint32_t rgb = kPalette[index];
  index = (index + 1) % static_cast<int32_t>(kPalette.size());
  return Argb(colour >> 24, rgb);
}

void ResetPaletteCycles() { g_paletteIndex = {}; }

namespace efEffect {

CCure::CCure(const D3DXVECTOR3& position, float size, uint32_t colour, bool finish)
    : CEffect(kNeverDrawnLayer), position(position), size(size), colour(colour), finish(finish) {
  PlaySoundEffect(0, 100, "ef70z");
}

void CCure::SetPosition(const float* point) { position = Point(point); }

// The mask wraps rather than clamps: 256 becomes 0 and -1 becomes 255. The rgb is kept.
void CCure::SetAlpha(int32_t alpha) { colour = Argb(static_cast<uint32_t>(alpha) & 0xFF, colour); }

bool CCure::Update(double step) {
  // Worked out again at each step, so a SetPosition call moves the rings and the burst still to
  // come.
  const D3DXVECTOR3 centre = position + D3DXVECTOR3(0, size, 0);
  // Rings are spawned only in the first 0.3 s, about ten of them, which leaves a short gap before
  // the burst at 0.4 s.
  if (localTime < 0.3) {
    for (int32_t n = ticks_crossed(localTime, step, 0.03); n > 0; --n) SpinWindRing(centre);
  }
  // The crossing is seen in one step only, and that step bursts and ends the task.
  if (!crosses(localTime, step, 0.4)) return true;
  Burst(centre);
  return false;
}

void CCure::SpinWindRing(const D3DXVECTOR3& centre) const {
  const float u = 2 * std::numbers::pi_v<float> * RandomFloat();
  const float v = 2 * std::numbers::pi_v<float> * RandomFloat();
  // The axis has length 1 for any u and v: u sets its tilt from the ground plane and v its
  // heading.
  const D3DXVECTOR3 axis(std::cos(u) * std::cos(v), std::sin(u), std::sin(v) * std::cos(u));
  BillboardBuilder(kCureUpperEffectLayer, 0.5)
      .at(centre)
      .size(0)
      .colour(colour)
      .texture("wind_00")
      .grow_to(1.4f * size, 1.4f * size, t_lerp)
      .turn_to(2 * std::numbers::pi_v<float>, t_lerp)
      .fade(0.1f, 0.8f)
      .spawn_primitive(axis, true, false);
}

void CCure::Burst(const D3DXVECTOR3& centre) const {
  // The balls all leave the centre together and differ only in size, life and end point.
  for (int i = 0; i < 32; ++i) {
    const float h = (0.03f + 0.07f * RandomFloatClosed()) * size;
    const double life = 0.6 + 0.1 * RandomFloatClosed();
    D3DXVECTOR3 out;
    RandomVectorInShell(out, 1.5f * size, 0.7f * size);
    BillboardBuilder(kCureUpperEffectLayer, life)
        .at(centre)
        .size(h)
        .colour(HalfAlpha(colour))
        .texture("ball_03")
        .move_to(centre + out, t_sqrt)
        .fade(0.1f, 0.7f)
        .spawn();
  }
  // Stars are drawn fully opaque, so a lower alpha from SetAlpha fades the balls and rings but not
  // these.
  auto star = [&](float angle) {
    BillboardBuilder(kCureUpperEffectLayer, 0.7)
        .at(centre)
        .angle(angle)
        .colour(Opaque(colour))
        .texture("cross_01")
        .grow_to(2 * size, 2 * size, t_rsin)
        .fade(0.1f, 0.6f)
        .depth_test(false)
        .spawn();
  };
  star(std::numbers::pi_v<float> / 4);
  // Without `finish` the burst is the balls and one diagonal star; with it, a second star an
  // eighth of a turn away, a ring and a different sound are added.
  if (!finish) {
    PlaySoundEffect(0.1, 100, "ef228");
    return;
  }
  star(0);
  BillboardBuilder(kCureUpperEffectLayer, 0.7)
      .at(centre)
      .colour(colour)
      .texture("circle_30")
      .grow_to(2.5f * size, 2.5f * size, t_sqrt)
      .fade(0, 0.7f)
      .depth_test(false)
      .spawn();
  PlaySoundEffect(0.1, 100, "ef014");
}

CUpper::CUpper(const D3DXVECTOR3& position, float size, uint32_t colour)
    : CEffect(kNeverDrawnLayer), position(position), size(size), colour(colour) {
  PlaySoundEffect(0, 100, "ef064");
  PlaySoundEffect(0, 100, "ef109");
  PlaySoundEffect(0, 100, "ef802");
}

void CUpper::SetPosition(const float* point) { position = Point(point); }

bool CUpper::Update(double step) {
  // Bands come first, so the step that throws the last streak still spreads its own.
  for (int32_t n = ticks_crossed(localTime, step, 0.05); n > 0; --n) SpreadBand();
  for (int32_t n = ticks_crossed(localTime, step, 0.005); n > 0; --n) {
    ThrowStreak();
    // The count is tested after each throw, so the sixtieth streak ends the task and drops any
    // ticks left in a long step. At 0.005 s a streak that is about 0.3 s.
    if (streaks > kLastStreak) return false;
  }
  return true;
}

void CUpper::SpreadBand() const {
  const float angle = 2 * std::numbers::pi_v<float> * RandomFloat();
  const uint32_t shown = NextPaletteColour(kBandPalette, colour);
  // The band gets four fifths of the colour's alpha: 200 becomes 160.
  const auto alpha = static_cast<uint32_t>(std::lround((shown >> 24) * 0.8));
  BandRingAt(kCureUpperEffectLayer, 0.3,
             {.segments = 12,
              .top = 1.5f,
              .bottom = 1.0f,
              .repeat = 3,
              .colour = Argb(alpha, shown),
              .alphaScale = 1.0f,
              .turn = std::numbers::pi_v<float> / 20},
             angle)
      .at(position)
      .scale(0.7f * size, 4 * size, 0.7f * size)
      .scale_to(size, 0, size, t_lerp)
      .fade(0.2f, 0.6f)
      .spawn();
}

void CUpper::ThrowStreak() {
  const float W = (0.4f + 0.4f * RandomFloatClosed()) * size;
  const float k = 0.3f + 0.7f * RandomFloatClosed();
  const float th = 2 * std::numbers::pi_v<float> * RandomFloat();
  const D3DXVECTOR3 out(std::cos(th), 0, std::sin(th));
  const D3DXVECTOR3 from = position + out * (k * size);
  const uint32_t shown = NextPaletteColour(kStreakPalette, colour);
  D3DXVECTOR3 to = position + out * (1.25f * k * size) +
                   D3DXVECTOR3(0, (1 + 0.5f * RandomFloatClosed()) * size, 0);
  // Triples the path while keeping its direction. For size 1, k = 0.8 and a rise of 1.2, the end
  // moves from 1.0 out and 1.2 high to 1.4 out and 3.6 high.
  to += (to - from) * 2;
  BillboardBuilder look(kCureUpperEffectLayer, 0.3);
  look.size(0.6f * W, 2 * W).colour(shown).texture("ball_02").fade(0.2f, 0.8f);
  SpawnAxisStreak(look, from, to, t_lerp);
  ++streaks;
}

}  // namespace efEffect

efEffect::CCure* StartCure(const D3DXVECTOR3& position, float size, uint32_t colour, bool finish) {
  // A refused size returns null before the constructor, so no sound plays either.
  if (!UsablePower(size)) return nullptr;
  return StartTask<efEffect::CCure>(position, size, colour, finish);
}

efEffect::CUpper* StartUpper(const D3DXVECTOR3& position, float size, uint32_t colour) {
  if (!UsablePower(size)) return nullptr;
  return StartTask<efEffect::CUpper>(position, size, colour);
}

bool CreateCure(const D3DXVECTOR3& position, float size) {
  return StartCure(position, size, kCureColour, true) != nullptr;
}

void SpawnStatusSparkle(uint32_t colour, const D3DXVECTOR3& point, float size) {
  if (!UsablePower(size)) return;
  const float W = (0.4f + 0.4f * RandomFloatClosed()) * size;
  const float k = 0.5f + 0.3f * RandomFloatClosed();
  const float th = 2 * std::numbers::pi_v<float> * RandomFloat();
  const D3DXVECTOR3 out(std::cos(th), 0, std::sin(th));
  D3DXVECTOR3 from = point + out * (k * size);
  from.y += size * 0.5f * RandomFloatClosed();
  const uint32_t shown = NextPaletteColour(kSparklePalette, colour);
  D3DXVECTOR3 to = point + out * (1.25f * k * size);
  // The end height is measured from `point`, not from `from`; as it is at least one size up and
  // the start at most half a size, the streak still rises.
  to.y += size * (1 + 0.5f * RandomFloatClosed());
  // Lengthens the path to 1.8 times. For size 1, k = 0.6, a start 0.2 high and an end 1.2 high,
  // the end moves from 0.75 out to 0.87 out and 2.0 high.
  to += (to - from) * 0.8f;
  BillboardBuilder look(kCureUpperEffectLayer, 0.4);
  look.size(0.8f * W, 2 * W).colour(shown).texture("ball_02").fade(0.3f, 0.7f);
  SpawnAxisStreak(look, from, to, t_lerp);
}
