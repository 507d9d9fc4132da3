// `efEffect::CExplode`: "explo_00" flames that spread as a ring (or a shell) from the start radius
// to the end radius over the life, or fill a disc (or a ball) of the start radius; and the
// creator of the explosion of code 54.
#pragma once

#include <cfloat>
#include <cstdint>

#include "platform/d3dx/d3dx_math.h"
#include "scene/effects/effect.h"
#include "scene/effects/effect_resources.h"

class CBillboard;

namespace efEffect {

// An end radius that fills the start radius instead of spreading.
inline constexpr float kFillExplosion = FLT_MAX;

class CExplode : public CEffect {
 public:
  // On the never-drawn layer: it only spawns, four flames per interval (0.05 s for a ball, else
  // 0.1 s); alive until it has made its first flames and its life is over.
  CExplode(const D3DXVECTOR3& position, float flameSize, float startRadius, float endRadius,
           bool ball, uint32_t colour, uint32_t mask, bool depthTest, double life);

  bool Update(double step) override;
  bool fills() const { return endRadius == kFillExplosion; }

  double life;
  D3DXVECTOR3 position;
  float flameSize;
  float startRadius;
  float endRadius;
  uint8_t ball;  // 1: in all directions; 0: in the horizontal plane
  uint32_t colour;
  uint32_t mask;  // group and draw mask of every flame
  int32_t flamesEmitted = 0;
  double interval;
  int32_t depthTest;

 private:
  // A direction of the ring mode, about 1 long.
  D3DXVECTOR3 RingDirection() const;
  // A unit direction of the fill mode.
  D3DXVECTOR3 FillDirection() const;

  EffectResources resources_;
};

}  // namespace efEffect

// One flame of the explosion at the point; counted by the explosion.
CBillboard* SpawnExplodeBillboard(efEffect::CExplode& explode, const D3DXVECTOR3& position);
// A ball of flames spreading to the power, flames of at least 1.3; whether it was made.
bool CreateExplode(const D3DXVECTOR3& position, float power);
