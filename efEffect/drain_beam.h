// `efEffect::CItemBoxLight` and `efEffect::CDrain`: a glowing beam whose head flies from a point of
// the battle field to a point of the screen, curving up out of its start, with a halo riding on it
// and particles dropping behind it; when the head arrives the battle delivers the item or pays the
// drain. The two differ only by their look and by what they tell the battle.
#pragma once

#include <cstdint>

#include "platform/d3dx/d3dx_math.h"
#include "scene/effects/effect.h"
#include "services/scene_renderer.h"

class CEffectBeam;

namespace efEffect {

// What one kind of beam looks like and how it steers.
struct BeamLook {
  uint32_t beamColour;
  float bandFrom, bandTo;  // the texture band across the ribbon
  uint32_t haloColour;
  float startWeight;  // weight of the initial direction while steering
  const char* particleTexture;
  uint32_t particleRgb;
  bool particleSpin;
};

class CBeamLight : public CEffect {
 public:
  // On the never-drawn layer: the beam, halo and particles are engine tasks and quads of their own.
  CBeamLight(const BeamLook& look, const D3DXVECTOR3& start, float screenX, float screenY,
             float size);

  // Alive while not arrived: the update that arrives is the last.
  bool Update(double step) override;
  // The world point that shows at the screen point, 5 units in front of the ground under it; the
  // last one found when the camera gives none.
  D3DXVECTOR3 Target();
  // Arrives now (the battle is told once); the task ends at its next update.
  void ArriveNow();
  // The beam, while it is alive.
  CEffectBeam* Beam() const;

  uint8_t arrived = 0;
  double haloFade = 0.13;
  D3DXVECTOR3 head;
  D3DXVECTOR3 initialDirection;
  float screenX, screenY;
  float size;
  effect_handle_t beam{};  // none when it could not be made

 protected:
  // What the battle is told on arrival.
  virtual void TellBattle() = 0;

 private:
  void MakeBeam(const D3DXVECTOR3& start);
  void FadeHalo();
  void EmitParticle() const;

  const BeamLook& look_;
  D3DXVECTOR3 lastTarget_;
};

// One picked-up item flying to the item box of the head-up display.
class CItemBoxLight : public CBeamLight {
 public:
  CItemBoxLight(const D3DXVECTOR3& start, float screenX, float screenY, float size);

 protected:
  void TellBattle() override;
};

// A drain's heal flying to the draining unit; it pays the battle's queued drain of its id.
class CDrain : public CBeamLight {
 public:
  CDrain(const D3DXVECTOR3& start, float screenX, float screenY, float size, int64_t drainId);

  int64_t drainId;

 protected:
  void TellBattle() override;
};

}  // namespace efEffect

// A light or drain whose beam cannot be made delivers or pays at once and ends: no item stays in
// flight and no drain unpaid. Whether the task was made (when not, the caller delivers or pays).
bool CreateItemBoxLight(const D3DXVECTOR3& start, float screenX, float screenY, float size);
bool CreateDrain(const D3DXVECTOR3& start, float screenX, float screenY, float size,
                 int64_t drainId);
