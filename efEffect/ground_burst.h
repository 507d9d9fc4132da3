// Pieces that burst out of the ground at a hit: the cylinder that rises, narrows or stretches
// along an axis with its texture sliding into place, the "circle_11" ring that grows about the
// same axis, and the pair of flat ring models with two smoke columns left where a blow lands.
#pragma once

#include <cstdint>

#include "efEffect/ring_model_builder.h"

class CPrimitive;

// The cylinder of 16 segments in "effect01", its rows tinted from `firstTint` to `lastTint` (RGB)
// and clear from alpha 50 to 100, its texture sliding from three turns to one, fading in and out
// over 0.3 to 0.6 of its life; the caller adds where it stands, its scales, its angle and axis.
RingModelBuilder RisingCylinder(double life, uint32_t firstTint, uint32_t lastTint);
// A "circle_11" ring about `axis` growing to `size` and fading out from 0.3 of its life.
CPrimitive* SpawnCylinderRing(const D3DXVECTOR3& point, const D3DXVECTOR3& axis, float size,
                              uint32_t colour, double life);
// Two flat ring models of `ringSize` living 0.7 s, the second 0.07 s late, and two smoke columns
// `smokeHeight` above the point spreading to `smokeSpread`, their first `skipped` seconds
// skipped; whether all four were made.
bool SpawnGroundBurst(const D3DXVECTOR3& point, float ringSize, float smokeHeight,
                      float smokeSpread, uint32_t smokeColour, double interval, double skipped);
