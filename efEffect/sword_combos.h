// The sword skills and slash combos: codes 12 and 13 (three crossing slashes facing the camera's
// way), 20 (a skill hit with smoke), 21 (a ring of six skill hits), 26 (`efEffect::CSwordSkill04`,
// a rising light pillar with spreading cones and red rising smoke) and 27 (`efEffect::CSwordSkill05`,
// the rotate attack with a widening smoke spiral).
#pragma once

#include <cstdint>

#include "efEffect/effect_timing.h"
#include "platform/d3dx/d3dx_math.h"
#include "scene/effects/effect.h"

namespace efEffect {

class CSwordSkill04 : public CEffect {
 public:
  // On the never-drawn layer; the pillar, its discs and sounds at once.
  CSwordSkill04(const D3DXVECTOR3& position, float power);

  // A cone every 0.1 s, finished with the sixth; rising smoke every 0.01 s until then.
  bool Update(double step) override;

  double duration = 1;
  D3DXVECTOR3 position;
  float power;
  uint32_t rings = 0;
};

class CSwordSkill05 : public CEffect {
 public:
  // On the never-drawn layer.
  CSwordSkill05(const D3DXVECTOR3& position, float power);

  // Two smoke puffs every 0.01 s on a spiral turning twice a second and widening from half the
  // power to the power; alive for a second.
  bool Update(double step) override;

  double duration = 1;
  D3DXVECTOR3 position;
  float power;
  uint32_t steps = 0;
};

}  // namespace efEffect

// Codes 12 and 13 at the point of power x, the slashes turned by `angle`; whether all were made.
bool CreateActionEffect12(const D3DXVECTOR3& point, float x, float angle);
bool CreateActionEffect13(const D3DXVECTOR3& point, float x, float angle);
// Code 20: a skill hit and two smoke columns; whether the hit was made.
bool CreateSmokeBurst(const D3DXVECTOR3& point, float x);
// Code 21: a skill hit and six small ones round it; whether the first was made.
bool CreateSkillHit10Sound(const D3DXVECTOR3& point, float x);
// Codes 26 and 27; whether the task was made.
bool CreateSwordSkill04(const D3DXVECTOR3& point, float x);
bool CreateSwordSkill05(const D3DXVECTOR3& point, float x);
