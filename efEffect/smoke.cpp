// The smoke column and the smoke creators.
#include "efEffect/smoke.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "core/random.h"
#include "efEffect/billboard_builder.h"
#include "efEffect/effect_task.h"
#include "efEffect/effect_timing.h"
#include "efEffect/effect_values.h"
#include "efEffect/random_vectors.h"
#include "efEffect/smoke_particles.h"
#include "scene/effects/effect_table.h"

namespace efEffect {

namespace {

constexpr double kSmokeLife = 0.6;

// The colour with each of red, green and blue scaled by k.
void ScaledChannels(uint32_t argb, float k, float* rgb) {
  // The shift picks red, green and blue in turn (16, 8, 0). With k = 0.5 a channel of 0xF0 becomes
  // about 0.47.
  for (int i = 0; i < 3; ++i) rgb[i] = float((argb >> (16 - 8 * i)) & 0xFF) / 255 * k;
}

}  // namespace

// Alpha is split from the colour once, here. Whoever changes colour later must change alpha too:
// puffs start from alpha but recolour towards the top byte of colour.
CSmoke::CSmoke(const D3DXVECTOR3& position, float sizeFactor, float startSpread, float endSpread,
               uint32_t colour, double interval)
    : CEffect(kNeverDrawnLayer),
      position(position),
      sizeFactor(sizeFactor),
      interval(interval),
      startSpread(startSpread),
      endSpread(endSpread),
      colour(colour),
      alpha(colour >> 24) {
  resources_.AddTexture("smoke");
}

bool CSmoke::Update(double step) {
  // A long step can cross several ticks; its puffs then share the same progress and differ only in
  // their random values.
  const int32_t n = ticks_crossed(localTime, step, interval);
  if (n > 0) {
    // Capped at 1, because a last step past 0.6 s would otherwise put a negative number under the
    // square root below.
    const double o = std::min(localTime, kSmokeLife) / kSmokeLife;
    const float spread = startSpread + (endSpread - startSpread) * float(o);
    // Falls along a quarter circle, slowly and then steeply: at o = 0.6 it is 0.8, giving a speed
    // of 0.86 of the end spread. The speed never drops below 0.3 of it.
    const auto w = static_cast<float>(std::sqrt(1 - o * o));
    const float speed = (0.7f * w + 0.3f) * endSpread;
    // Pull and lift both end at a quarter of the end spread, but lift comes much later: at o =
    // 0.25 pull has reached an eighth of its maximum and lift only 1/256. Early puffs thus mostly
    // drift out, late ones curl in and rise.
    const auto pull = static_cast<float>(std::pow(o, 1.5) * endSpread * 0.25);
    const auto lift = static_cast<float>(std::pow(o, 4) * endSpread * 0.25);
    for (int32_t i = 0; i < n; ++i) {
      const float q = RandomFloat() * 2 * std::numbers::pi_v<float>;
      const D3DXVECTOR3 out(std::cos(q), 0, std::sin(q));
      D3DXVECTOR3 velocity = out * speed;
      if (drifts != 0) velocity += drift;
      const D3DXVECTOR3 acceleration(-out.x * pull, lift, -out.z * pull);
      const float r1 = RandomFloat(), r2 = RandomFloat();
      const float half = (0.2f + 0.1f * r1) * (0.6f + 0.4f * r2) *
                         (1.2f * endSpread + 0.25f * spread) * sizeFactor;
      // The factor can exceed 1, so a high alpha could pass 255 and lose its top bits in the
      // shift: 240 x 1.2 is 288, held to 255.
      const auto puffAlpha =
          std::min<uint32_t>(255, uint32_t((0.8f + 0.4f * RandomFloat()) * float(alpha)));
      float rgb[3];
      ScaledChannels(colour, 0.5f + 0.3f * RandomFloatClosed(), rgb);
      BillboardBuilder(1, 0.7 + 0.2 * RandomFloatClosed())
          .at(position + out * spread)
          .size(half)
          .colour((colour & 0x00FFFFFF) | puffAlpha << 24)
          .texture("smoke")
          .ballistic(velocity, acceleration, t_lerp)
          .grow_to(2 * half, 2 * half, t_lerp)
          .recolour_to(rgb[0], rgb[1], rgb[2], float(colour >> 24) / 255, t_pow2)
          .fade(0.15f, 0.7f)
          .spawn();
    }
  }
  return localTime < kSmokeLife;
}

}  // namespace efEffect

bool CreateSmoke(const D3DXVECTOR3& position, float power) {
  if (!UsablePower(power)) return false;
  auto* smoke = StartTask<efEffect::CSmoke>(position + D3DXVECTOR3(0, 0.25f * power, 0), 1.0f, 0.0f,
                                            power, 0xA0F0F0F0, 0.015);
  if (smoke == nullptr) return false;
  // At 0.4 s the spread is already two thirds of the power, and the remaining 0.2 s at one puff
  // per 0.015 s leaves room for about 13 puffs.
  smoke->localTime = 0.4;  // only the last 0.2 s of its emission shows
  return true;
}

bool CreateSmokePuff(const D3DXVECTOR3& position, float power) {
  if (!UsablePower(power)) return false;
  const D3DXVECTOR3 raised = position + D3DXVECTOR3(0, 0.25f * power, 0);
  const bool first = SpawnSmokePuff(raised, power) != nullptr;
  D3DXVECTOR3 beside;
  RandomFlatVectorInRing(beside, 0.5f, 0.7f);
  // Called before the results are combined, so the second puff is tried even when the first was
  // made. It sits beside the first at a distance that grows with the power.
  const bool second = SpawnSmokePuff(raised + beside * power,
                                     power * (0.5f + 0.2f * RandomFloatClosed())) != nullptr;
  return first || second;
}
