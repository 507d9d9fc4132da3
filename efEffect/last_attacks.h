// `efEffect::CLaser`, `efEffect::CLastBomb` and `efEffect::CLastCurse`: the laser a unit fires
// along its facing, and the last attacks: energy gathering into a point for three seconds under
// shaking light pillars, imploding rings, a blast with a shake, and a flash over the whole screen.
// The curse is the bomb in dark colours at twice the speed, ending in black.
#pragma once

#include <cstdint>

#include "platform/d3dx/d3dx_math.h"
#include "scene/effects/effect.h"
#include "services/scene_renderer.h"

namespace efEffect {

class CLaser : public CEffect {
 public:
  // On the never-drawn layer; spawns the beam at once. `angle` turns the beam about the vertical.
  CLaser(const D3DXVECTOR3& start, float angle, float length, float width, double duration);

  // Alive while the duration is greater than the local time; spawns the muzzle ring and band every
  // 0.05 s until 90 % of it.
  bool Update(double step) override;
  bool Draw() override { return true; }

  double duration;
  D3DXVECTOR3 start;
  D3DXVECTOR3 direction;  // (sin a, 0, cos a)
  float length;
  float width;

 private:
  void SpawnMuzzle() const;
};

// The colours of one last attack and its closing flash.
struct LastAttackLook {
  uint32_t glow;    // sparks, pillars and the blast's first grow ring
  uint32_t bright;  // core glows, streaks, flares and the explosion
  uint32_t ring;    // the blast's "ring00"
  uint32_t flash;
  int32_t flashBlend;
  double flashLife;
};

class CLastBomb : public CEffect {
 public:
  // On the never-drawn layer; asks for the first shake and plays its opening sounds. `scale` is a
  // tenth of the power.
  CLastBomb(const D3DXVECTOR3& centre, float scale);

  // Finished when its local time reaches 6.5 s.
  bool Update(double step) override;
  bool Draw() override { return true; }

  int32_t stage = 0;  // 1 after the first shake of the gathering
  D3DXVECTOR3 centre;
  float s;

 protected:
  CLastBomb(const D3DXVECTOR3& centre, float scale, const LastAttackLook& look, int32_t clock);

 private:
  bool Gather(double t, double dt);
  void SpawnGatheringSpark() const;
  void SpawnCoreGlows() const;
  void SpawnPillars(double t, int32_t ticks) const;
  void SpawnImplosionRing() const;
  void Blast() const;

  const LastAttackLook& look_;
  int32_t clock_;  // local seconds per real second
};

// The last bomb in dark colours whose timeline runs at twice the speed; its spawns keep their
// lifetimes.
class CLastCurse : public CLastBomb {
 public:
  CLastCurse(const D3DXVECTOR3& centre, float scale);
};

}  // namespace efEffect

// Code 64: sounds, a shine set and a laser 200 long and `power` wide for 2 s along the yaw;
// whether the laser was made. Nothing for numbers that are not finite.
bool CreateLaser(const D3DXVECTOR3& point, float power, float yaw);
// Codes 65 and 66 at the target, of scale power / 10; the handle, none when not made.
effect_handle_t CreateLastBomb(const D3DXVECTOR3& point, float power);
effect_handle_t CreateLastCurse(const D3DXVECTOR3& point, float power);
