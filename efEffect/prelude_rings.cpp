// The opening rings.
#include "efEffect/prelude_rings.h"

#include "efEffect/billboard_builder.h"
#include "efEffect/effect_spawners.h"
#include "efEffect/effect_values.h"
#include "scene/effects/billboard_shapes.h"

namespace {

// Spawns the short rings and flashes that open a skill effect. Both prelude functions share one
// template for sizes, colours and delays and pass it a callable that makes either billboards or
// world quads, so the two forms keep the same timing. The results only report whether the pieces
// were made.
constexpr uint32_t kGlowColour = 0x64FFFFFF;
constexpr double kLife = 0.4;

// The three rings, each made by `grow(texture, size, colour)` and started at its delay.
template <typename Grow>
bool SpawnPrelude(const PreludeRings& rings, Grow grow) {
  // Failures are gathered with `&=`, so the remaining rings are still made after one fails.
  bool made = true;
  for (const double delay : rings.ringDelays)
    made &= Delayed(grow("circle_11", rings.ringSize, rings.ringColour), delay) != nullptr;
  made &= Delayed(grow("circle_04", rings.glowSize, kGlowColour), rings.glowDelay) != nullptr;
  return made;
}

}  // namespace

bool SpawnPreludeBillboards(const D3DXVECTOR3& point, const PreludeRings& rings) {
  // Capturing by reference is enough because the callable is used only during this call.
  return SpawnPrelude(rings, [&](const char* texture, float size, uint32_t colour) {
    return SpawnGrowBillboardSqrt(point, texture, size, colour, kLife);
  });
}

bool SpawnPreludePrimitives(const D3DXVECTOR3& point, const PreludeRings& rings,
                            const D3DXVECTOR3* axis) {
  return SpawnPrelude(rings, [&](const char* texture, float size, uint32_t colour) {
    return SpawnGrowPrimitiveSqrt(point, texture, size, colour, axis, kLife);
  });
}

bool SpawnHitFlashPair(const D3DXVECTOR3& point, float size, uint32_t colour, double delay) {
  bool made = true;
  for (int32_t i = 0; i < 2; ++i)
    made &= BillboardBuilder(3, 0.2)
                .delay(delay + 0.05 * i)
                .at(point)
                .colour(colour)
                .texture("hit1")
                .depth_test(false)
                .grow_to(size, size, t_sqrt)
                .fade(0, 0.7f)
                .spawn() != nullptr;
  return made;
}
