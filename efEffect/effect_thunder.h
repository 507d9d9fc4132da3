// Lightning bolts: `CEffectThunder`, a jagged ribbon along a curve through a control point, its
// inner points jittered anew every re-jitter period and drawn in screen space; `CLightningVolt`,
// a bolt that fades over its life and freezes for its last fifth; `CLightningRun`, a bolt whose
// lit stretch runs from its start to its end.
#pragma once

#include <cstdint>

#include "platform/d3dx/d3dx_math.h"
#include "scene/effects/effect.h"

class D3DTexture;

inline constexpr int32_t kThunderPoints = 33;

class CEffectThunder : public CEffect {
 public:
  // On layer 3; no segments until its owner sets a count and rebuilds it.
  CEffectThunder(const D3DXVECTOR3& end, const D3DXVECTOR3& start, const D3DXVECTOR3& control,
                 float width, float jitter, float period);
  ~CEffectThunder() override;

  // The segment count clamped to 1..32, the base curve rebuilt when the count changed, the inner
  // points jittered anew, and the texture slid along the bolt.
  void Rebuild();
  // Re-jitters whenever the step crossed a period boundary; always alive.
  bool Update(double step) override;
  // The window first..last as strips, split where a point lies behind the camera; false when the
  // bolt was not built for its count.
  bool Draw() override;

  int32_t builtCount = -1;
  D3DXVECTOR3 baseCurve[kThunderPoints]{};
  D3DXVECTOR3 points[kThunderPoints]{};
  D3DTexture* texture = nullptr;  // one count held
  D3DXVECTOR3 start, control, end;
  float width;
  float jitter;
  int32_t segmentCount = 0;
  float period;  // seconds between re-jitters; 0 never
  uint32_t bodyColour = 0xFFFFA0FF;
  float uSide = 0.0f;
  float vStart = 0.0f;
  float uOtherSide = 0.25f;
  float vSecond = 0.25f;
  int32_t first = 0, last = 0;  // the drawn window of points
  uint8_t endCaps = 0;
  uint32_t capColour = 0xFF603EFA;
  uint8_t depthTest = 1;

 protected:
  void Rejitter(double step);
};

class CLightningVolt : public CEffectThunder {
 public:
  using CEffectThunder::CEffectThunder;
  bool Update(double step) override;

  double lifetime = 0;
};

class CLightningRun : public CEffectThunder {
 public:
  using CEffectThunder::CEffectThunder;
  bool Update(double step) override;

  double lifetime = 0;
  float runLength = 0;  // the lit fraction of the bolt
};

// A volt from `height` above the point down to it, jitter and segments from its length and width;
// null when the sizes are not finite or memory runs out.
CLightningVolt* CreateLightningVolt(const D3DXVECTOR3& point, float height, float width,
                                    double lifetime);
// A volt from start over control to end; a jitter or segment count of 0 comes from the length.
CLightningVolt* CreateLightningVoltBetween(const D3DXVECTOR3& start, const D3DXVECTOR3& control,
                                           float width, float jitter, int32_t segments,
                                           double lifetime, const D3DXVECTOR3& end);
