// The band rings.
#include "efEffect/band_rings.h"

#include <numbers>

#include "core/random.h"

// Builds a textured band whose bottom row carries the look's colour and whose top row has the same
// colour at alpha 0, and spawns bands in opposite-turning pairs. The builder is returned
// unspawned, so nothing appears until the caller spawns it.
RingModelBuilder BandRing(int32_t layer, double life, const BandRingLook& look) {
  return BandRingAt(layer, life, look, 2 * std::numbers::pi_v<float> * RandomFloatClosed());
}

RingModelBuilder BandRingAt(int32_t layer, double life, const BandRingLook& look, float angle) {
  // The scaled alpha is cut to a whole number: 0xC8 (200) at scale 0.5 gives 100.
  const auto alpha = static_cast<int32_t>(float(look.colour >> 24) * look.alphaScale);
  const uint32_t bottom = (look.colour & 0x00FFFFFF) | uint32_t(alpha) << 24;
  RingModelBuilder band(layer, life);
  band.ring(look.segments, look.top, look.bottom)
      .texture("effect09")
      .uv(0, 0, look.repeat, 1)
      .angle(angle)
      .row_colours(bottom & 0x00FFFFFF, bottom)
      .fade_alpha_rows(0, alpha, t_lerp);
  if (look.turn != 0) band.turn_to(angle + look.turn, t_lerp);
  return band;
}

bool SpawnCounterRotatingPair(RingModelBuilder band, float rate) {
  // Both spawns run before the answer is formed, so false can still leave one band turning alone.
  const bool first = band.spin(rate, t_lerp).spawn() != nullptr;
  const bool second = band.spin(-rate, t_lerp).spawn() != nullptr;
  return first && second;
}
