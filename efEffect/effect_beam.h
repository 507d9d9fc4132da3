// `CEffectBeam`: a trail ribbon through the points its owner adds over time (at most 129, the
// oldest dropped), each point fading after the fade time while its texture scrolls, with billboards
// that ride on the newest point and are drawn twice, the second time as a brighter core.
#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "platform/d3dx/d3dx_math.h"
#include "scene/effects/billboard.h"
#include "scene/effects/effect.h"

inline constexpr int32_t kBeamPoints = 129;

class CEffectBeam : public CEffect {
 public:
  // On layer 3.
  CEffectBeam(uint32_t colour, float width, float scrollSpeed, double fadeTime);
  ~CEffectBeam() override;

  void AddPoint(const D3DXVECTOR3& point);
  // Ages the points and steps the billboards; alive until every point has faded and no billboard
  // is left.
  bool Update(double step) override;
  bool Draw() override;

  uint8_t finished = 0;
  int32_t lastIndex = -1;  // -1: no point
  double ages[kBeamPoints]{};
  D3DXVECTOR3 points[kBeamPoints]{};
  uint32_t colour;
  float v[kBeamPoints]{};
  std::vector<std::unique_ptr<CBillboard>> billboards;
  D3DTexture* texture = nullptr;  // one count held
  float uSide = 0.0f;
  float uOtherSide = 1.0f;
  float width;
  double fadeTime;
  float scrollSpeed;  // v units a second
  uint8_t fadeMode = 1;
  uint8_t depthTest = 1;

 private:
  uint32_t PointColour(int32_t i) const;
  void DrawRibbon();
  void DrawBillboards();
};
