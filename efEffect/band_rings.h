// The band rings many effects share: a band of height 1 round the up axis, its bottom row in a
// colour and its top row clear, that turns a little as it spreads; and the pair of bands that turn
// against each other.
#pragma once

#include <cstdint>

#include "efEffect/ring_model_builder.h"

struct BandRingLook {
  uint32_t segments;
  float top, bottom;  // radii of the top and bottom rows
  float repeat;       // times the texture runs round the band
  uint32_t colour;
  float alphaScale;  // on the colour's alpha
  float turn;        // radians it turns over its life from a random start
};

// The band ring in "effect09", at a random angle (the caller's next random value); the caller adds
// where it stands, its scales and its fade.
RingModelBuilder BandRing(int32_t layer, double life, const BandRingLook& look);
// The same band ring starting at `angle`; with no turn it keeps its angle.
RingModelBuilder BandRingAt(int32_t layer, double life, const BandRingLook& look, float angle);
// The band made twice, one turning at `rate` radians a second and one at -`rate`; whether both
// were made.
bool SpawnCounterRotatingPair(RingModelBuilder band, float rate);
