// The character bombs of codes 48 and 49: a ring gathers on the ground over the bomb's duration D,
// a second ring flashes at 0.2 D and at 0.3 D the bomb bursts into 32 ember spouts round the
// centre. The fire bomb adds a big centre spout and every fire spout ends by launching a meteor;
// the ice bomb's spouts are coloured and seven crushing ice spikes rise one after another.
#pragma once

#include <cstdint>

#include "platform/d3dx/d3dx_math.h"
#include "scene/effects/effect.h"

class CBillboard;

namespace efEffect {

// What tells the two bombs apart.
struct BombLook {
  bool fire;                     // fire spouts and a centre spout; else ice spouts and spikes
  uint32_t ringColour, ringEnd;  // the gathering ring's colour and the colour it turns to
  uint32_t flashColour;          // the second ring's
  uint32_t auraA, auraB, auraC;  // the casting circle's colours
};

class CBomb : public CEffect {
 public:
  // On the never-drawn layer; lays its gathering ring at once.
  CBomb(const BombLook& look, const D3DXVECTOR3& centre, float power, double duration);

  bool Update(double step) override;

  double duration;
  D3DXVECTOR3 centre;
  float power;

 private:
  void Gather() const;
  void Burst() const;

  const BombLook& look_;
};

class CPirouBomb : public CBomb {
 public:
  CPirouBomb(const D3DXVECTOR3& centre, float power, double duration);
};

class CVessaBomb : public CBomb {
 public:
  CVessaBomb(const D3DXVECTOR3& centre, float power, double duration);
};

// An ember spout of the bombs: it throws embers of its colour until its duration; a fire spout
// (`meteor`) flashes half a second before its end and ends by throwing debris and launching a
// meteor, and a big fire spout throws no embers.
class CBombSpout : public CEffect {
 public:
  CBombSpout(const D3DXVECTOR3& position, float power, uint32_t colour, bool meteor, bool big,
             bool sound, double duration);

  bool Update(double step) override;

  double duration;
  D3DXVECTOR3 position;
  float power;
  uint32_t colour;
  uint8_t meteor;
  uint8_t big;
  uint8_t sound;

 private:
  void Launch() const;
};

class CPirouBombFire : public CBombSpout {
 public:
  CPirouBombFire(const D3DXVECTOR3& position, float power, bool big, bool sound, double duration);
};

class CVessaBombFire : public CBombSpout {
 public:
  CVessaBombFire(const D3DXVECTOR3& position, float power, uint32_t colour, double duration);
};

}  // namespace efEffect

// 0 until a fifth, then up to 1 at a half: when the gathering ring takes its end colour.
float BombRingColorCurve(double x);
// sqrt(min(x / 0.2, 1)): the gathering ring's shrinking or sliding in.
float BombRingSizeCurve(double x);
// One "ball_02" ember of about `size` thrown out and up from the position, swelling and fading, its
// clock starting at `start`; null when no manager could take it.
CBillboard* SpawnEmber(const D3DXVECTOR3& position, float size, uint32_t colour, double life,
                       double start);
// A darkening "ball_02" ember of the same throw, depth-tested.
CBillboard* SpawnFireEmber(const D3DXVECTOR3& position, float size, double life);
// Ten fire embers thrown round the point at 0.6 x `radius`, each of `size`, living a second;
// whether any was made.
bool SpawnEmberRing(const D3DXVECTOR3& point, float radius, float size);
// The casting circle and the bomb of power 17 lasting 3 s at the target; whether the bomb was made.
bool CreatePirouBomb(const D3DXVECTOR3& target);
bool CreateVessaBomb(const D3DXVECTOR3& target);
