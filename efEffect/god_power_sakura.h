// God power (code 45, `efEffect::CGodPower`): two light cones contract onto the point, then a blue
// thrust with a stream of rainbow balls and three widening cones; and cherry blossoms (code 47,
// `efEffect::CSakura`): waves of petals that burst up, flutter down to the ground and sway round a
// rotate attack.
#pragma once

#include <cstdint>
#include <string>

#include "platform/d3dx/d3dx_math.h"
#include "scene/effects/effect.h"

namespace efEffect {

// The most petals one wave makes.
inline constexpr uint32_t kMostPetals = 500;

class CGodPower : public CEffect {
 public:
  static constexpr double kChargeTime = 0.3;

  // On the never-drawn layer; the two charging cones at once. `direction` is normalised.
  CGodPower(const D3DXVECTOR3& position, const D3DXVECTOR3& direction, float power);

  bool Update(double step) override;

  D3DXVECTOR3 position;
  D3DXVECTOR3 direction;
  float power;
  uint32_t balls = 0;
  uint32_t cones = 0;
};

class CSakura : public CEffect {
 public:
  // On the never-drawn layer, `delay` seconds late: `limit` petals of about `baseSize` bursting
  // out by about `burstSize`.
  CSakura(double delay, const D3DXVECTOR3& position, float baseSize, float burstSize,
          uint32_t limit);

  // Ten petals every 0.01 s; finished with the last.
  bool Update(double step) override;

  std::string texture = "sakura";
  D3DXVECTOR3 position;
  float baseSize;
  uint32_t colour = 0xD2FFFFFF;
  float burstSize;
  uint32_t limit;
  uint32_t petals = 0;

 private:
  void Petal() const;
};

}  // namespace efEffect

// Code 45 at the point of power p facing `facing`; whether it was made.
bool CreateGodPower(const D3DXVECTOR3& point, float power, float facing);
// Code 47: the rotate attack of power x and four waves of trunc(10 x) petals, 0.3 s apart; whether
// the first wave was made.
bool CreateSakura(const D3DXVECTOR3& point, float x);
