// The hit spark as a table of its five parts.
#include "efEffect/hit_spark.h"

#include <numbers>

#include "efEffect/billboard_builder.h"
#include "efEffect/effect_curves.h"
#include "efEffect/effect_values.h"
#include "scene/effects/effect_sound.h"

namespace {

// Spawns a hit spark by walking a constant table, one billboard per row. The rows hold sizes as
// multiples of the spark size and a share of the caller's alpha, so changing the look means
// editing the table and not the loop.
constexpr float kQuarterPi = std::numbers::pi_v<float> / 4;

// Which share of the spark's alpha a part keeps.
enum class Alpha { kWhole, kHalf, kThird };

struct SparkPart {
  const char* texture;
  double life;
  float from[2], to[2];  // half sizes in spark sizes
  float angle;
  Alpha alpha;
  float fadeIn, fadeOut;
  double delay;
};

// The two shines differ in the sign of their angle, which crosses them at right angles. The ring
// starts 0.05 s late but lives 0.9 s, so it is gone before the others end.
constexpr SparkPart kParts[] = {
    {"cross_01", 1.0, {0, 0}, {1.2f, 1.2f}, kQuarterPi, Alpha::kWhole, 0.1f, 0.6f, 0},
    {"shine_00", 1.0, {0, 0}, {0.3f, 1}, kQuarterPi, Alpha::kWhole, 0.1f, 0.6f, 0},
    {"shine_00", 1.0, {0, 0}, {0.3f, 1}, -kQuarterPi, Alpha::kWhole, 0.1f, 0.6f, 0},
    {"circle_01", 1.0, {0.2f, 0.2f}, {0.3f, 0.3f}, 0, Alpha::kThird, 0.1f, 0.6f, 0},
    {"ring00", 0.9, {0.8f, 0.8f}, {0.9f, 0.9f}, 0, Alpha::kHalf, 0.3f, 0.6f, 0.05},
};

uint32_t PartColour(uint32_t colour, Alpha alpha) {
  switch (alpha) {
    case Alpha::kHalf: return HalfAlpha(colour);
    // Integer division on the alpha byte alone: 0xC8 (200) becomes 66, or 0x42, with the RGB
    // untouched.
    case Alpha::kThird: return (colour & 0x00FFFFFF) | ((colour >> 24) / 3) << 24;
    case Alpha::kWhole: break;
  }
  return colour;
}

}  // namespace

bool CreateHitSpark(const D3DXVECTOR3& position, float size, uint32_t colour) {
  if (!UsablePower(size)) return false;
  bool made = false;
  for (const SparkPart& part : kParts) {
    BillboardBuilder quad(3, part.life);
    quad.at(position)
        .size(part.from[0] * size, part.from[1] * size)
        .angle(part.angle)
        .colour(PartColour(colour, part.alpha))
        .texture(part.texture)
        .depth_test(false)
        .grow_to(part.to[0] * size, part.to[1] * size, HitSparkCurve)
        .fade(part.fadeIn, part.fadeOut)
        .delay(part.delay);
    made = quad.spawn() != nullptr || made;
  }
  // Played even when no part could be made, but not for a refused size.
  PlaySoundEffect(0, 100, "se906");
  return made;
}
