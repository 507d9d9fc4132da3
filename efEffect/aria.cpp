// The casting circle.
#include "efEffect/aria.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <numbers>

#include "core/random.h"
#include "efEffect/billboard_builder.h"
#include "efEffect/effect_spawners.h"
#include "efEffect/effect_timing.h"
#include "scene/effects/effect_sound.h"
#include "scene/effects/effect_table.h"

namespace {

constexpr double kFirstPulse = 0.4;
constexpr double kPulseSpacing = 0.2;
constexpr double kLineInterval = 0.03;

// One spark line drawn into the centre: `lengthBase` to one more sizes long, `widthBase` to twice
// that of its length wide, in the colour's red, green and blue.
void SparkLine(const D3DXVECTOR3& centre, float size, float lengthBase, float widthBase,
               uint32_t colour) {
  const float length = (lengthBase + RandomFloatClosed()) * size;
  const float width = (widthBase + widthBase * RandomFloatClosed()) * length;
  const float angle = 2 * std::numbers::pi_v<float> * RandomFloatClosed();
  const float pivot = 1.8f + 0.6f * RandomFloatClosed();
  const double life = 0.5 + 0.1 * RandomDouble01();
  const uint32_t alpha = 160 + NextRandom() % 95;
  SpawnSparkConverge(centre, length, width, (colour & 0x00FFFFFF) | alpha << 24, angle, pivot,
                     life);
}

}  // namespace

namespace efEffect {

CAria::CAria(const D3DXVECTOR3& point, float size, uint32_t colourA, uint32_t colourB,
             uint32_t colourC, double duration)
    : CEffect(kNeverDrawnLayer),
      duration(duration),
      centre(point.x, point.y, point.z - 1),
      size(0.75f * size),
      colourA(colourA),
      colourB(colourB),
      colourC(colourC) {
  PlaySoundEffect(0, 100, "ef805");
}

bool CAria::Update(double step) {
  // The pulse moments 0.4 + 0.2 k that fall into this step, from the first one not yet passed.
  const double first = std::max(0.0, std::floor((localTime - step - kFirstPulse) / kPulseSpacing));
  for (auto k = static_cast<int64_t>(first);; ++k) {
    const double a = kFirstPulse + kPulseSpacing * double(k);
    if (a > localTime || !(a < duration - 0.1)) break;
    if (crosses(localTime, step, a)) Pulse();
  }
  const int32_t lines = ticks_crossed(localTime, step, kLineInterval);
  for (int32_t i = 0; i < lines; ++i) DrawSparkLines();
  return duration > localTime;
}

void CAria::Pulse() const {
  BillboardBuilder(3, 0.6)
      .at(centre)
      .colour(colourA | 0xFF000000)
      .texture("circle_17")
      .depth_test(false)
      .grow_to(2.4f * size, 2.4f * size, t_pow2)
      .fade(0, 0.7f)
      .spawn();
}

void CAria::DrawSparkLines() const {
  SparkLine(centre, size, 3, 0.005f, colourA);
  SparkLine(centre, size, 1.6f, 0.05f, colourB);
  SparkLine(centre, size, 1.6f, 0.05f, colourC);
}

}  // namespace efEffect
