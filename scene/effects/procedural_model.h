// `C3DModel`: a grid of rows and columns of coloured, textured vertices in managed device buffers,
// shaped as a ring or as a zone of the unit sphere, coloured per row, drawn as an indexed triangle
// list, and able to burst into flying triangle billboards.
#pragma once

#include <cstdint>
#include <memory>

#include "media/planes/tween.h"
#include "platform/d3dx/d3dx_math.h"
#include "scene/effects/device_buffers.h"

// One vertex of format XYZ, DIFFUSE, TEX1.
struct ModelVertex {
  float x, y, z;
  uint32_t diffuse;
  float u, v;
};
static_assert(sizeof(ModelVertex) == CBasicVertexBuffer::kStride);

// The device buffers of one model.
struct ModelBuffers {
  D3DPRIMITIVETYPE primitive = D3DPT_TRIANGLELIST;
  CBasicVertexBuffer vertices;
  CBasicIndexBuffer indices;
};

class C3DModel {
 public:
  explicit C3DModel(uint32_t colour = 0) : colour(colour) {}

  // (rows + 1) x (columns + 1) vertices and two triangles per cell; false when a buffer cannot be
  // made or the indices cannot be written.
  bool Create(uint32_t rows, uint32_t columns);
  // The zone of the unit sphere between the polar angles (0 the top pole, pi the bottom one).
  bool BuildBand(uint32_t columns, uint32_t rows, float firstPolar, float lastPolar);
  // Row 0 the inner circle at height 1, row 1 the outer circle at height 0.
  bool BuildRing(uint32_t columns, float innerRadius, float outerRadius);

  // Every vertex and the model colour; false when the vertices cannot be locked.
  bool SetColor(uint32_t argb);
  // The alpha byte only, clamped to 0..255.
  bool SetAlpha(int32_t alpha);
  // Row i gets a + (b - a) curve(i / rows), each of r, g, b, a in 0..1; the model colour becomes a.
  bool FadeColorRows(TweenCurveFn curve, const float* a, const float* b);
  // Row i's alpha becomes a + truncate((b - a) curve(i / rows)), clamped to 0..255.
  bool FadeAlphaRows(int32_t a, int32_t b, TweenCurveFn curve);

  // Draws the triangles with lighting off; nothing without buffers.
  void Draw();
  void DrawPrimitives(uint32_t primitiveCount);

  // Every triangle becomes a `CTriangle` of `layer` flying out from the model's centre at about
  // `speed`, spinning and fading over about `lifetime` seconds; positions and UVs go through the
  // matrices when given. False when the buffers cannot be locked.
  bool Shatter(const char* textureName, float speed, int32_t layer, const D3DXMATRIX* world,
               const D3DXMATRIX* uv, double lifetime);

  std::unique_ptr<ModelBuffers> buffers;
  uint32_t columns = 0;
  uint32_t rows = 0;
  uint32_t colour = 0;

 private:
  uint32_t RowLength() const { return columns + 1; }
  // Calls `paint(vertex, row)` for every vertex under one lock; false when it cannot be locked.
  template <typename Paint>
  bool PaintVertices(Paint paint);
};

// A colour channel in 0..1 as a byte: 255 at or above 1, 0 at or below 0, else rounded.
uint32_t ChannelByte(float x);
