// The shared burst spawners.
#include "efEffect/burst_spawners.h"

#include <algorithm>
#include <numbers>

#include "core/random.h"
#include "efEffect/billboard_builder.h"
#include "efEffect/effect_values.h"
#include "efEffect/random_vectors.h"

// Turns single calls into groups of billboards and keeps no state between calls. Each spawner
// first refuses an unusable size, returning false before anything is made. The sparkle and the
// explosion are pairs that report success only when both halves were made, though a failed first
// half doesn't stop the second. The debris burst draws fresh random values for each piece and
// succeeds if any one was made.
bool SpawnCrossSparkle(const D3DXVECTOR3& position, float size, float angle, uint32_t colour,
                       double life) {
  if (!UsablePower(size)) return false;
  auto part = [&](const char* texture) {
    BillboardBuilder quad(3, life);
    quad.at(position).texture(texture).depth_test(false).fade(0.1f, 0.6f);
    return quad;
  };
  const bool cross =
      part("cross_01").angle(angle).colour(colour).grow_to(size, size, t_rsin).spawn() != nullptr;
  // A third of the colour's alpha goes back into the top byte: 0xC0FFFFFF has 192, 192 / 3 = 64,
  // giving 0x40FFFFFF.
  const uint32_t glow = (colour & 0x00FFFFFF) | ((colour >> 24) / 3) << 24;
  const bool circle = part("circle_01")
                          .colour(glow)
                          .size(0.3f * size)
                          .grow_to(0.4f * size, 0.4f * size, t_rsin)
                          .spawn() != nullptr;
  return cross && circle;
}

bool SpawnDebrisBurst(int32_t count, uint32_t colour, const char* texture,
                      const D3DXVECTOR3& position, float radius, float speed, float size,
                      int32_t layer, bool depthTest) {
  if (!UsablePower(radius) || !UsablePower(speed) || !UsablePower(size)) return false;
  bool made = false;
  // A count of zero or less makes nothing and returns false.
  for (int32_t i = 0; i < count; ++i) {
    D3DXVECTOR3 offset;
    RandomVectorInShell(offset, 0.2f * radius, radius);
    const float half = (0.3f + 1.2f * RandomFloatClosed()) * size;
    const float angle = 2 * std::numbers::pi_v<float> * RandomFloatClosed();
    // The factor can reach 1.3, so a full alpha of 255 could become 331, which would wrap to 75 in
    // the top byte without the cap.
    const auto alpha = std::min<uint32_t>(
        255, uint32_t((0.7f + 0.6f * RandomFloatClosed()) * float(colour >> 24)));
    const double life = 0.8 + 0.4 * RandomDouble01();
    const float k = 1 + RandomFloatClosed();
    // Sideways the piece keeps its offset's direction, so it flies outward; at least `speed` is
    // added upward to the offset's own height.
    const D3DXVECTOR3 velocity(k * offset.x, offset.y + (1 + RandomFloatClosed()) * speed,
                               k * offset.z);
    // The spawn stands left of the ||, so it still runs once `made` is true.
    made = BillboardBuilder(layer, life)
                   .at(position + offset)
                   .size(half)
                   .angle(angle)
                   .colour((colour & 0x00FFFFFF) | alpha << 24)
                   .texture(texture)
                   .depth_test(depthTest)
                   .ballistic(velocity, {0, -2 * speed, 0}, t_lerp)
                   .fade(0, 0.7f)
                   .spawn() != nullptr ||
           made;
  }
  return made;
}

bool SpawnExplosionSprite(const D3DXVECTOR3& position, float size, double life, double start) {
  if (!UsablePower(size)) return false;
  // Quarter-size cells in 4 columns put the 16 frames on a 4 by 4 sheet, and a period equal to the
  // life plays them once.
  const SpriteSheet sheet{.endMode = 2,
                          .period = life,
                          .cellWidth = 0.25f,
                          .cellHeight = 0.25f,
                          .columns = 4,
                          .frameCount = 16,
                          .firstFrame = 0,
                          .curve = t_lerp};
  auto copy = [&](int32_t layer, float fadeIn, float fadeOut) {
    // `start` is a clock start, so it is negated into a delay: -0.12 waits 0.12 s.
    return BillboardBuilder(layer, life)
               .at(position)
               .size(size)
               .colour(0xA0FFFFFF)
               .texture("explo_16")
               .depth_test(false)
               .delay(-start)
               .fade(fadeIn, fadeOut)
               .spawn_sprite(sheet) != nullptr;
  };
  const bool soft = copy(1, 0.2f, 0.7f);
  const bool sharp = copy(3, 0, 0.5f);
  return soft && sharp;
}
