// The blood splashes: sheet sprites spattering out from the hit.
#include <numbers>

#include "core/random.h"
#include "efEffect/action_effects.h"
#include "efEffect/billboard_builder.h"
#include "efEffect/effect_values.h"

namespace {

// Throws blood sprites from a hit point and reports whether at least one was made. Both entry
// points turn down an unusable power, then let Spatter make 12 drops of random size and turn; the
// large splash adds one bigger sprite on top. BloodSprite supplies the shared look and BloodSheet
// the frames.
constexpr int32_t kBloodLayer = 1;
constexpr double kBloodLife = 0.5;

// Four frames of a 4 x 4 sheet from `firstFrame`, held at the last.
SpriteSheet BloodSheet(int32_t firstFrame) {
  return {.endMode = 2,
          .period = 0.5,
          .cellWidth = 0.25f,
          .cellHeight = 0.25f,
          .columns = 4,
          .frameCount = 4,
          .firstFrame = firstFrame,
          .curve = t_lerp};
}

BillboardBuilder BloodSprite(const D3DXVECTOR3& position, float size, float grown) {
  BillboardBuilder sprite(kBloodLayer, kBloodLife);
  sprite.at(position)
      .size(size)
      .colour(0xFFFFFFFF)
      .texture("blood_00")
      .depth_test(false)
      .grow_to(grown, grown, t_lerp)
      .fade(0.1f, 0.8f);
  return sprite;
}

// 12 drops, the i-th 0.005 i late; `firstFrame` picks each one's frames.
template <typename FirstFrame>
bool Spatter(const D3DXVECTOR3& position, float power, FirstFrame firstFrame) {
  bool made = false;
  for (int i = 0; i < 12; ++i) {
    // Half sizes run from 0.3 to 0.6 of the power, and each drop doubles over its life.
    const float s = (0.3f + 0.3f * RandomFloat()) * power;
    const float angle = 2 * std::numbers::pi_v<float> * RandomFloat();
    // The spawn stands left of the ||, so it runs for every drop; with `made` first, the loop
    // would stop spawning after the first success.
    made = BloodSprite(position, s, 2 * s)
                   .pivot(0, 0.9f)
                   .angle(angle)
                   .pivot_to(0, 1.1f, t_lerp)
                   .delay(0.005 * i)
                   .spawn_sprite(BloodSheet(firstFrame(i))) != nullptr ||
           made;
  }
  return made;
}

}  // namespace

bool CreateBloodSplash(const D3DXVECTOR3& position, float power) {
  if (!UsablePower(power)) return false;
  // Drops 0, 4 and 8 start at frame 4, the other nine at frame 12.
  return Spatter(position, power, [](int i) { return i % 4 == 0 ? 4 : 12; });
}

bool CreateBloodSplashLarge(const D3DXVECTOR3& position, float power) {
  if (!UsablePower(power)) return false;
  const bool made = Spatter(position, power, [](int i) { return i % 2 == 1 ? 12 : 4; });
  // Spawned before `made` is looked at, so the big sprite appears whether or not the drops did.
  return BloodSprite(position, 0.9f * power, 1.8f * power).spawn_sprite(BloodSheet(0)) != nullptr ||
         made;
}
