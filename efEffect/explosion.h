// The fire bomb's blasts: `efEffect::CExplosion`, six growing dome shells, a ground glow, three
// turning band rings, a facing ring pair and rising wind swirls; and `efEffect::CPirouBombMeteo`,
// a meteor trail with a glowing head that falls onto a point and ends in a large explosion or a
// small blast with debris.
#pragma once

#include <cstdint>

#include "platform/d3dx/d3dx_math.h"
#include "scene/effects/effect.h"
#include "services/scene_renderer.h"

class CEffectBeam;
class CEffectModel;
class CPrimitive;

namespace efEffect {

class CExplosion : public CEffect {
 public:
  // On the never-drawn layer; makes its shells, glow and rings at once.
  CExplosion(const D3DXVECTOR3& position, float power, bool sound);

  bool Update(double step) override;

  D3DXVECTOR3 position;
  float power;
  uint32_t sound;
};

class CPirouBombMeteo : public CEffect {
 public:
  static constexpr double kAfterTime = 0.6;

  // Falls onto `target` over `fallTime` seconds from `height`; with `big` it starts high and ends
  // in a CExplosion.
  CPirouBombMeteo(const D3DXVECTOR3& target, float power, float height, bool big, bool sound,
                  double fallTime);

  bool Update(double step) override;

  // The trail, while it is alive.
  CEffectBeam* Beam() const;

  double fallTime;
  double afterTime = kAfterTime;
  D3DXVECTOR3 target;
  float power;
  float height;
  uint8_t big;
  uint8_t sound;
  effect_handle_t beam{};  // none when it could not be made

 private:
  void MakeBeam();
  void Impact() const;
};

}  // namespace efEffect

// One "effect06" dome of the explosion on `layer`, growing to `power` by sqrt and fading out from
// 0.6 of its life, its top row clear; the caller sets its texture's scroll rates. Null when its mesh
// cannot be built.
CEffectModel* SpawnExplosionShell(float power, int32_t layer, double life, uint32_t colour,
                                  const D3DXVECTOR3& position);
// A flame tongue of size `size` flying out and up from a random point round `point`; its life is
// (0.4 + 0.2 R) x `lifeFactor`.
CPrimitive* SpawnFlameStreak(const D3DXVECTOR3& point, float size, double lifeFactor);
