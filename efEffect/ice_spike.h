// The ice spike of the glaciation and the ice needles: a three- or four-sided double pyramid of
// "ice_00", opaque at its tip and clear from its middle down, pointing along an axis and shooting
// out to its length through a growth curve; and how a spike breaks at its end.
#pragma once

#include <cstdint>

#include "efEffect/ring_model_builder.h"

// The spike of `width` at `at` along `axis`, growing from nothing to `length` by `grow`; its side
// count is the generator's next bit. The caller adds what else it needs and spawns it.
RingModelBuilder IceSpike(int32_t layer, double life, const D3DXVECTOR3& at,
                          const D3DXVECTOR3& axis, float width, float length, TweenCurveFn grow);

// A direction from two random angles: the azimuth, then the elevation.
D3DXVECTOR3 RandomAnglesDirection();
// Breaks the spike into triangles of `texture` flying apart at speed 13 through its own
// orientation and UV rectangle.
void ShatterSpike(CEffectModel* spike, const char* texture);
// A crystal streak thrown from `from` (0.7 + 0.6 r) x distance along a random direction, lifted
// by as much again when `lift`, leaving after-images a third of its life long.
void ThrowCrystalStreak(const D3DXVECTOR3& from, float distance, bool lift);
