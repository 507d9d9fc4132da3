// The ice needles of code 42 and the single ice spike of the ice bomb. `efEffect::CIceNeedle` plants
// a row of spikes one after another along a direction, each with glows, wind rings and a flat ring;
// every spike grows in the first quarter of its life and shatters at its end. `efEffect::CCrushIce`
// raises one spike along an axis with wind rings, glows and a sparkle, and ends at its duration.
#pragma once

#include <cstdint>

#include "platform/d3dx/d3dx_math.h"
#include "scene/effects/effect.h"
#include "scene/effects/effect_resources.h"

class CEffectModel;

namespace efEffect {

// The most needles one row plants; a larger power plants this many.
inline constexpr uint32_t kMostIceNeedles = 64;

class CIceNeedle : public CEffect {
 public:
  static constexpr double kPartLife = 0.5;
  static constexpr double kInterval = 0.05;

  // `count` spikes of size unit `spacing`, laid 1.5 units apart along the unit `direction`.
  CIceNeedle(const D3DXVECTOR3& origin, const D3DXVECTOR3& direction, float spacing,
             uint32_t count);

  bool Update(double step) override;
  bool Draw() override { return true; }

  D3DXVECTOR3 origin;
  D3DXVECTOR3 direction;
  float spacing;
  uint32_t spawned = 0;
  uint32_t count;

 private:
  // Needle m, the i-th of this step's emissions.
  void Plant(uint32_t m, int32_t i) const;

  EffectResources resources_;
};

class CCrushIce : public CEffect {
 public:
  // One spike of size unit `size` along `direction`, standing `duration` seconds; with `last` it
  // plays the closing sounds when it ends.
  CCrushIce(const D3DXVECTOR3& position, const D3DXVECTOR3& direction, float size, bool last,
            double duration);

  bool Update(double step) override;

  double duration;
  D3DXVECTOR3 position;
  D3DXVECTOR3 direction;
  float size;
  uint32_t spawned = 0;
  uint8_t last;

 private:
  void Raise() const;

  EffectResources resources_;
};

}  // namespace efEffect

// sqrt(4x) until a quarter, then 1: the needle shoots up in the first quarter of its life.
float IceNeedleGrowCurve(double x);
// The end of a needle spike: it breaks into triangles of its own texture and, when its parameter is
// above 0, throws two crystal streaks and four ice shards that far; always reports it finished.
bool IceNeedleShatter(CEffectModel* spike);
// max(1, trunc(power / 5)) needles (at most `kMostIceNeedles`) from the point toward the facing
// angle; whether the row was made. A power that is not finite makes none.
bool CreateIceNeedle(const D3DXVECTOR3& point, float power, float facing);
