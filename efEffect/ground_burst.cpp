// The ground burst pieces.
#include "efEffect/ground_burst.h"

#include "efEffect/billboard_builder.h"
#include "efEffect/effect_spawners.h"
#include "efEffect/effect_task.h"
#include "efEffect/effect_values.h"
#include "efEffect/smoke.h"
#include "scene/effects/effect_model.h"

// Supplies pieces for effects that break out of the ground. The cylinder comes back as an
// unspawned builder, so the caller can still add place, scale and axis before spawning it, while
// the ring is spawned at once. The burst combines two flat rings with two smoke tasks and reports
// success if none of the four failed.
RingModelBuilder RisingCylinder(double life, uint32_t firstTint, uint32_t lastTint) {
  RingModelBuilder cylinder(3, life);
  cylinder.ring(16, 1, 1)
      .texture("effect01")
      .uv(0, 0, 3, 0.8f)
      .row_colours(Argb(50, firstTint), Argb(100, lastTint))
      .fade_colour_rows(t_lerp)
      .uv_to(0, 0, 1, 1, t_sqrt)
      .fade(0.3f, 0.6f);
  return cylinder;
}

CPrimitive* SpawnCylinderRing(const D3DXVECTOR3& point, const D3DXVECTOR3& axis, float size,
                              uint32_t colour, double life) {
  return BillboardBuilder(3, life)
      .at(point)
      .colour(colour)
      .texture("circle_11")
      .grow_to(size, size, t_sqrt)
      .fade(0.2f, 0.3f)
      .spawn_primitive(axis, true);
}

bool SpawnGroundBurst(const D3DXVECTOR3& point, float ringSize, float smokeHeight,
                      float smokeSpread, uint32_t smokeColour, double interval, double skipped) {
  bool made = true;
  // `&=` does not short-circuit, so a failed piece lowers the result without stopping the later
  // ones.
  for (const double delay : {0.0, 0.07})
    made &= Delayed(SpawnRingModelFlat(point, ringSize, 0x506464C8, 0x64C85032, 1, 0.7), delay) !=
            nullptr;
  for (int32_t i = 0; i < 2; ++i) {
    auto* smoke = StartTask<efEffect::CSmoke>(point + D3DXVECTOR3(0, smokeHeight, 0), 1.0f, 0.0f,
                                              smokeSpread, smokeColour, interval);
    // Starting the clock at `skipped` makes the smoke begin at that age: 0.5 enters it half a
    // second in.
    if (smoke != nullptr) smoke->localTime = skipped;
    made &= smoke != nullptr;
  }
  return made;
}
