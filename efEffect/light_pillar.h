// The light pillar: a beam rising from a point with its texture running up it, growing discs at its
// foot, lightning volts falling round it and pulsing cones; and `efEffect::CQuennaSkill7`, the
// pillar with six cones, with its creator (code 25).
#pragma once

#include <cstdint>

#include "efEffect/effect_timing.h"
#include "platform/d3dx/d3dx_math.h"
#include "scene/effects/effect.h"

class CEffectModel;
class CPrimitive;

// A camera-facing beam 40 units high of width 0.25 x, opening and closing quickly over 1 s.
CPrimitive* SpawnPillarBeam(const D3DXVECTOR3& anchor, float x, const char* texture);
// Three flat "ball_02" discs of the colour growing to x, 1.2 x and 1.44 x over 1 s; whether all
// were made.
bool SpawnPillarDiscs(const D3DXVECTOR3& anchor, float x, uint32_t colour);
// Three flat discs of x, 1.2 x and 1.44 x and four volts falling from 40 units onto the points
// 0.25 x round the anchor, all living 1 s; whether all were made.
bool SpawnPillarDiscsAndVolts(const D3DXVECTOR3& anchor, float x);
// A cone that spreads and flattens from (0.3 x, 1.2 x) to (x, 0.3 x) in 0.4 s, turning a little.
CEffectModel* SpawnPillarCone(const D3DXVECTOR3& anchor, float x, uint32_t colour = 0x786464C8);

namespace efEffect {

class CQuennaSkill7 : public CEffect {
 public:
  // On the never-drawn layer; the beam, discs and volts at once.
  CQuennaSkill7(const D3DXVECTOR3& anchor, float x);

  // A cone every 0.1 s; finished with the sixth.
  bool Update(double step) override;

  double pieceLife = 1.0;
  D3DXVECTOR3 anchor;
  float size;
  Emitter cones{.period = 0.1, .offset = 0.1, .limit = 6};
};

}  // namespace efEffect

// Code 25; whether the task was made.
bool CreateQuennaSkill7(const D3DXVECTOR3& target, float power);
