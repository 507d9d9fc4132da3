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

// Breaks the spike into triangles of `texture` flying apart at speed 13 through its own
// orientation and UV rectangle.
void ShatterSpike(CEffectModel* spike, const char* texture);
// A crystal streak's throw: the direction, how far, its half size and its life. Each shatter draws
// them in its own order.
struct CrystalStreak {
  D3DXVECTOR3 direction;
  float reach;
  float half;
  double life;
};
// Throws the streak from `from`, its end lifted by the reach again when `lift`, leaving
// after-images a third of its life long; its alpha is the last draw.
void ThrowCrystalStreak(const D3DXVECTOR3& from, const CrystalStreak& streak, bool lift);
