// `efEffect::CCombo`: the combo burst over a target: a white floor flash, spark streaks flying up
// and out every 0.02 s, four ring pulses with bands 0.1 s apart and three wider band rings 0.07 s
// apart; its creator (code 57, also the summons'), and the "circle_18" ground ring it spreads.
#pragma once

#include <cstdint>

#include "platform/d3dx/d3dx_math.h"
#include "scene/effects/effect.h"

class CPrimitive;

namespace efEffect {

class CCombo : public CEffect {
 public:
  // On the never-drawn layer, over the point raised by 0.3: the floor flash and "ef802" at once.
  CCombo(const D3DXVECTOR3& position, float power);

  bool Update(double step) override;

  double duration = 0.35;
  D3DXVECTOR3 centre;
  float power;
  uint32_t ringColour = 0x64FFFFFF;
  uint32_t sparkColour = 0x78FFFFFF;
  int32_t ringsEmitted = 0;
  int32_t bandRingsEmitted = 0;

 private:
  void ThrowSpark() const;
  void PulseRing() const;
  void SpreadBandRing() const;
};

}  // namespace efEffect

// The combo burst at the point, then "ef082" and "ef109"; whether it was made.
bool CreateCombo(const D3DXVECTOR3& position, float power);
// A flat "circle_18" on layer 3 spreading from half size `from` to `to`, fading out from 0.7.
CPrimitive* SpawnGroundRing18(const D3DXVECTOR3& position, float from, float to, uint32_t colour,
                              double life);
