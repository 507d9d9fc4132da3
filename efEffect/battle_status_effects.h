// The effects that show a condition given or an item failing on a battle unit: a poison's green
// smoke and bubbles and a failed item's orange smoke (`efEffect::CBatPoison`, one class with a
// look for each), streaks falling onto the unit (`efEffect::CDowner`), wisps circling in a rising
// column, and the thunder ball of paralysis; with their creators of codes 73 to 77.
#pragma once

#include <cstdint>

#include "platform/d3dx/d3dx_math.h"
#include "scene/effects/effect.h"
#include "scene/effects/effect_resources.h"

namespace efEffect {

// What tells the poison and the failed item apart.
struct BatSmokeLook {
  uint32_t smokeColour;
  uint32_t bubbleColour;
  bool bubbles;  // bubbles after the smoke instead of smoke all along
  const char* sound;
};
extern const BatSmokeLook kBatPoisonLook;
extern const BatSmokeLook kBatFailItemLook;

class CBatPoison : public CEffect {
 public:
  // On the never-drawn layer, holding "smoke_00"; "ef072" and the look's sound.
  CBatPoison(const D3DXVECTOR3& anchor, float size, const BatSmokeLook& look);

  // Smoke every 0.04 s, then (poison) bubbles from 0.6 s; ends at 1.2 s.
  bool Update(double step) override;

  EffectResources resources;
  D3DXVECTOR3 anchor;
  float size;
  uint32_t smokeColour;
  uint32_t bubbleColour;
  int32_t bubbleLayer = 3;
  bool bubbles;

 private:
  void Puff() const;
  void Bubble() const;
};
using CBatFailItem = CBatPoison;

class CDowner : public CEffect {
 public:
  // On the never-drawn layer; "ef064" and "ef098".
  CDowner(const D3DXVECTOR3& anchor, float size, uint32_t colour);

  void SetPosition(const float* point) override;
  // A streak every 0.015 s; ends with the 60th.
  bool Update(double step) override;

  D3DXVECTOR3 anchor;
  float size;
  uint32_t colour;
  int32_t emitted = 0;

 private:
  void Streak() const;
};

}  // namespace efEffect

// The tasks at the point of size `size` (a third of the power from the codes), null when not made.
efEffect::CBatPoison* StartBatPoison(const D3DXVECTOR3& point, float size);
efEffect::CBatPoison* StartBatFailItem(const D3DXVECTOR3& point, float size);
efEffect::CDowner* StartDowner(const D3DXVECTOR3& point, float size, uint32_t colour);

// Codes 73 to 77 at the target of power P; whether a task was made (the rising sparks make none
// and answer whether any wisp was made).
bool CreateBatPoison(const D3DXVECTOR3& target, float power);
bool CreateRisingSparks(const D3DXVECTOR3& target, float power);
bool CreateThunderBall(const D3DXVECTOR3& target, float power);
bool CreateBatFailItem(const D3DXVECTOR3& target, float power);
bool CreateDowner(const D3DXVECTOR3& target, float power);
// The downer of code 78, in blue.
bool CreateDownerCode78(const D3DXVECTOR3& target, float power);

// One "wind_00" wisp circling the point four times a second at radius `radius` from the phase,
// growing from size `size` to `endSize`, living `life` seconds; whether it was made.
bool SpawnSpiralWisp(const D3DXVECTOR3& point, float size, float endSize, float radius, float phase,
                     double life);
