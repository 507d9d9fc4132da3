// The rotate blow.
#include "efEffect/rotate_blow.h"

#include <algorithm>
#include <numbers>

#include "core/random.h"
#include "efEffect/effect_spawners.h"
#include "efEffect/effect_task.h"
#include "efEffect/effect_timing.h"
#include "efEffect/effect_values.h"
#include "efEffect/prelude_rings.h"
#include "efEffect/rotate_hit.h"
#include "efEffect/smoke.h"
#include "scene/effects/effect_model.h"
#include "scene/effects/effect_sound.h"
#include "scene/effects/effect_table.h"

namespace {
// Runs a whirlwind as one undrawn task. The constructor sets off the rings and smoke, and each
// update then raises swirls and throws sparks by counting fixed ticks, so their number follows
// time and not frames. Swirls climb with the age of the blow, while sparks stop at half the
// duration. Both helpers only read the task's fields and take their variety from the shared random
// generator.
const D3DXVECTOR3 kRotateBlowUp(0, 1, 0);

struct BlowColours {
  uint32_t colour;
  uint32_t ringInner, ringOuter;
  // Holds no alpha: the top byte must stay 0, because ThrowSpark ORs a random alpha into it.
  uint32_t sparkRgb;
};
// The second row is the first with the red and blue channels swapped.
constexpr BlowColours kVariants[2] = {{0xC8C83232, 0x64DC4B4B, 0x64964B64, 0xC84146},
                                      {0xC83232C8, 0x644B4BDC, 0x64644B96, 0x4641C8}};

}  // namespace

namespace efEffect {

CRotateBlow::CRotateBlow(const D3DXVECTOR3& anchor, float radius, float power, uint8_t variant,
                         double duration)
    : CEffect(kNeverDrawnLayer),
      duration(duration),
      anchor(anchor),
      radius(radius),
      power(power),
      colour(kVariants[variant != 0].colour),
      variant(variant != 0) {
  // Goes through the member, which was reduced to 0 or 1, and not the parameter of the same name.
  // A raw variant of 5 would index past the two rows.
  const BlowColours& look = kVariants[this->variant];
  SpawnRotateRings(anchor, power, 1.2f * power, colour);
  for (const double delay : {0.0, 0.05})
    Delayed(SpawnRingModelFlat(anchor + D3DXVECTOR3(0, 0.1f, 0), 8 * radius, look.ringInner,
                               look.ringOuter, 0.3f, 0.5),
            delay);
  auto* smoke = StartTask<CSmoke>(anchor + D3DXVECTOR3(0, 0.8f * radius, 0), 1.0f, 0.0f, 4 * radius,
                                  0x50DCDCDCu, 0.012);
  // Starts the smoke 0.2 s into its own clock, and only if the task could be made.
  if (smoke != nullptr) smoke->localTime = 0.2;
}

bool CRotateBlow::Update(double step) {
  const int32_t winds = ticks_crossed(localTime, step, 0.025);
  // Ticks of one frame are spaced 0.025 s apart from the start of the step, so a long frame still
  // spreads its swirls in height. A step from 0.41 to 0.46 crosses two ticks and uses the moments
  // 0.41 and 0.435.
  for (int32_t k = 0; k < winds; ++k) RaiseWind(localTime - step + k * 0.025);
  // Tests the start of the step, so a frame that straddles the halfway point still throws its full
  // count of sparks.
  if (localTime - step < duration / 2) {
    const int32_t sparks = ticks_crossed(localTime, step, 0.01);
    for (int32_t k = 0; k < sparks; ++k) ThrowSpark();
  }
  return localTime < duration - 0.3;
}

void CRotateBlow::RaiseWind(double moment) const {
  // The clamp holds the height between its two ends. Since the task stops 0.3 s early, a duration
  // of 0.9 s reaches about 0.67: with power 3 the swirls climb from 1 to about 5 above the anchor.
  const auto h = static_cast<float>(std::clamp(moment / duration, 0.0, 1.0));
  const float to = (0.8f + 0.9f * RandomFloatClosed()) * power;
  const float angle = 2 * std::numbers::pi_v<float> * RandomFloatClosed();
  const uint32_t alpha = 100 + NextRandom() % 50;
  const double life = 0.35 + 0.15 * RandomDouble01();
  SpawnWindSwirl(anchor + D3DXVECTOR3(0, 2 * power * h + 1, 0), 1, to, angle,
                 0x00FFFFFF | alpha << 24, &kRotateBlowUp, life);
}

void CRotateBlow::ThrowSpark() const {
  const float r = RandomFloatClosed();
  // Squaring favours small values, so long sparks with a small angle are the common case. The same
  // q1 shortens the spark and widens its angle: r = 0.5 gives q1 = 0.25, a length factor of 0.9
  // and an angle of 9 degrees out of at most 36, to either side.
  const float q1 = r * r;
  const float q2 = RandomFloatClosed();
  const float size = (1 - 0.4f * q1) * 1.6f * (1.6f + q2) * 0.7f * radius;
  const float width = (0.002f + 0.018f * RandomFloatClosed()) * size;
  const uint32_t alpha = 160 + NextRandom() % 80;
  const float sign = (NextRandom() & 1) != 0 ? 1.0f : -1.0f;
  const float pivot = 2.7f + 0.5f * RandomFloatClosed();
  const double life = 0.3 + 0.05 * RandomDouble01();
  SpawnSparkStreak(anchor, size, width, kVariants[variant].sparkRgb | alpha << 24,
                   sign * std::numbers::pi_v<float> / 5 * q1, pivot, life);
}

}  // namespace efEffect

bool CreateRotateBlow(const D3DXVECTOR3& target, float power) {
  if (!UsablePower(power)) return false;
  SpawnPreludePrimitives(
      target, {.ringSize = 3.75f * power, .ringColour = 0x646464C8, .glowSize = 7.5f * power},
      nullptr);
  const bool made =
      StartTask<efEffect::CRotateBlow>(target, power / 3, power, uint8_t{1}, 0.9) != nullptr;
  for (const char* sound : {"se909", "ef933", "ef044", "ef703", "ef061", "ef810"})
    PlaySoundEffect(0, 100, sound);
  PlaySoundEffect(0.3, 100, "ef810");
  return made;
}
