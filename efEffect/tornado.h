// The area effects of codes 70 and 71: `efEffect::CTornado`, a column of wind sheets orbiting
// round its axis from the ground up with puffs at its top, and `efEffect::CFireStorm`, orbiting
// flame sheets with rising smoke and fire bursts round its edge; and the sheet, puff, smoke and
// burst spawners other skill effects share.
#pragma once

#include <cstdint>

#include "platform/d3dx/d3dx_math.h"
#include "scene/effects/effect.h"
#include "scene/effects/effect_resources.h"

class CBillboard;
class CPrimitive;

namespace efEffect {

// The most sheets one tornado or fire storm makes: that of the strongest one made in play.
inline constexpr uint32_t kMostStormSheets = 360;

class CTornado : public CEffect {
 public:
  // On the never-drawn layer; plays "ef077" and "ef121".
  CTornado(const D3DXVECTOR3& position, float width, float height);

  bool Update(double step) override;

  D3DXVECTOR3 position;
  D3DXVECTOR3 top;
  float width;
  float height;
  uint32_t emitted = 0;
  uint32_t total;  // trunc(6 x height), at most kMostStormSheets
  uint32_t sound = 1;

 private:
  EffectResources resources_;
};

class CFireStorm : public CEffect {
 public:
  // On the never-drawn layer; three flat rings and its sounds at once.
  CFireStorm(const D3DXVECTOR3& position, float power);

  bool Update(double step) override;

  D3DXVECTOR3 position;
  float power;
  float radius;  // 6 p
  float height;  // 12 p
  uint32_t emitted = 0;
  uint32_t total;  // trunc(36 p), at most kMostStormSheets
  uint32_t bursts = 0;

 private:
  void Burst() const;
};

}  // namespace efEffect

// A flat "wind_00" sheet orbiting the centre half a turn a second at `orbit` from `startAngle`,
// spinning once a second and growing from `from` to `to`; null when no manager could take it.
CPrimitive* SpawnTornadoSheet(const D3DXVECTOR3& centre, float from, float to, uint32_t colour,
                              float orbit, float startAngle, int32_t layer, double life);
// A turning "wind_03" puff swelling or shrinking from `from` to `to`.
CBillboard* SpawnTornadoPuff(const D3DXVECTOR3& point, float from, float to, double life);
// A "smoke_00" puff of about `size` rising by `rise`, stretched `stretch` times as tall as wide.
CBillboard* SpawnRisingSmoke(const D3DXVECTOR3& point, float size, float rise, uint32_t colour,
                             float stretch, double life);
// A flame column shooting up to `height` as it narrows, with eight sparks thrown up; whether the
// column was made.
bool SpawnFireBurst(const D3DXVECTOR3& point, float size, float height, double life);
// The tornado of power p at the target: width 1.5 p, height 5 p; the fire storm of power p; whether
// each was made. A power that is not finite makes none.
bool CreateTornado(const D3DXVECTOR3& target, float power);
bool CreateFireStorm(const D3DXVECTOR3& target, float power);
