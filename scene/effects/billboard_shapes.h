// Billboards placed in the world rather than facing the screen: `CTriangle`, one triangle with its
// own corners, UVs and colours, and `CPrimitive`, a quad lying in its own x-z plane.
#pragma once

#include "scene/effects/billboard.h"

class CTriangle : public CBillboard {
 public:
  using CBillboard::CBillboard;
  bool DrawSingle() override;
  uint32_t BuildVertices(uint8_t* buffer) override;

  float corners[3][3] = {};  // offsets from the position
  float cornerUV[3][2] = {};
  uint32_t cornerColors[3] = {0xFFFFFFFF, 0xFFFFFFFF, 0xFFFFFFFF};
  uint8_t alignToAxis = 0;
  float axis[3] = {0, 1, 0};
};

class CPrimitive : public CBillboard {
 public:
  using CBillboard::CBillboard;
  uint32_t BuildVertices(uint8_t* buffer) override;
  uint32_t GetFVF() const override { return kWorldVertexFVF; }
  uint32_t GetStride() const override { return kWorldVertexStride; }

  float axis[3] = {0, 1, 0};  // the quad's normal direction
  uint8_t alignToAxis = 0;
  uint8_t faceCamera = 0;  // turns about the axis toward the camera

 private:
  D3DXMATRIX Orientation() const;
};
