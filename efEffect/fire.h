// `efEffect::CFire`: a burst of fire for half a second: smoke puffs every 0.01 s, up to 13 balls
// of flame hopping out, and two floor circles with band rings; the creators of the orange fire
// (code 58) and the blue fire (code 59).
#pragma once

#include <cstdint>

#include "platform/d3dx/d3dx_math.h"
#include "scene/effects/effect.h"
#include "scene/effects/effect_resources.h"

namespace efEffect {

// The two colours that tell one fire from another.
struct FireColours {
  uint32_t smoke;
  uint32_t ball;
};

inline constexpr FireColours kOrangeFire{0xA0C85032, 0xC8F0321F};
inline constexpr FireColours kBlueFire{0xA06464C8, 0xC83232C8};

class CFire : public CEffect {
 public:
  // On the never-drawn layer, the fire of power 6a: smoke and rings of 3a, balls of 0.45a thrown
  // 9a out.
  CFire(const D3DXVECTOR3& position, float a, const FireColours& colours);

  bool Update(double step) override;

  D3DXVECTOR3 position;
  float smokeSize;
  float ringSize;
  int32_t ringsEmitted = 0;
  double ballInterval = 0.035;
  double ballLifetime = 1.4;
  float ballSize;
  float ballSpread;
  int32_t ballsEmitted = 0;
  int32_t ballLimit = 13;
  uint32_t smokeColour;
  uint32_t ballColour;

 private:
  void EmitSmoke(double step) const;
  void EmitBalls(double step);
  void EmitRings(double step);
  void ThrowBall() const;
  void SpreadRing() const;

  EffectResources resources_;
};

}  // namespace efEffect

// The fire of the power at the point, with its sounds ("ef063", "ef064", from power 5 "ef704",
// from 7 "ef703"); whether it was made.
bool CreateFire(const D3DXVECTOR3& position, float power);
bool CreateFireBlue(const D3DXVECTOR3& position, float power);
