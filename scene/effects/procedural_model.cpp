// Building, colouring and drawing procedural models.
#include "scene/effects/procedural_model.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "core/log.h"
#include "core/log_once.h"
#include "media/device/d3d_application.h"
#include "media/graphic/render_guards.h"

namespace {

// Builds grid meshes in a model's device buffers, bends them into shapes, recolours them and draws
// them. The shape builders first call Create, which sizes both buffers and writes the indices,
// then PaintVertices, which visits each vertex under one lock. The colour methods repeat that walk
// and rewrite only the diffuse value, so they need a model that has been built. The limit below is
// the number of vertices a 16-bit index can tell apart.
constexpr uint64_t kMostModelVertices = 65536;

// A null curve means linear progress, so x itself is the result.
float ProceduralModelCurve(TweenCurveFn curve, double x) {
  return curve != nullptr ? curve(x) : static_cast<float>(x);
}

// An alpha outside the byte range saturates instead of spilling into the colour bits: 300 gives
// 0xFF and -5 gives 0x00.
uint32_t WithAlpha(uint32_t argb, int32_t alpha) {
  return (argb & 0x00FFFFFF) | static_cast<uint32_t>(std::clamp(alpha, 0, 255)) << 24;
}

// The angle of column k round the circle, starting toward -z.
float ColumnAngle(uint32_t k, uint32_t columns) {
  // Columns 0 and `columns` lie a full turn apart, so the first and last vertex of a row share a
  // place while their u runs from 0 to 1.
  return 2 * std::numbers::pi_v<float> * static_cast<float>(k) / static_cast<float>(columns) -
         std::numbers::pi_v<float> / 2;
}

}  // namespace

uint32_t ChannelByte(float x) {
  if (x >= 1) return 255;
  if (x <= 0) return 0;
  return static_cast<uint32_t>(x * 255 + 0.5f);
}

bool C3DModel::Create(uint32_t rowCount, uint32_t columnCount) {
  // The indices are 16 bits: a grid of more corners cannot be drawn, and its sizes pass 32 bits.
  if ((uint64_t{rowCount} + 1) * (uint64_t{columnCount} + 1) > kMostModelVertices) {
    if (FirstTimeOf("model grid beyond 16-bit indices"))
      LogPrintf("error: C3DModel::Create: %u x %u cells are beyond the indices.", rowCount,
                columnCount);
    // Dropping the earlier grid makes later paint calls return false and Draw do nothing.
    buffers.reset();
    rows = columns = 0;
    return false;
  }
  rows = rowCount;
  columns = columnCount;
  buffers = std::make_unique<ModelBuffers>();
  // The check above keeps these products within 32 bits. A grid of 2 rows and 3 columns gets 3 x 4
  // = 12 vertices and 2 x 3 x 6 = 36 indices.
  if (!buffers->vertices.Resize((rows + 1) * RowLength())) return false;
  if (!buffers->indices.Resize(rows * columns * 6)) return false;
  auto* index = static_cast<uint16_t*>(buffers->indices.Lock());
  if (index == nullptr) return false;
  for (uint32_t i = 0; i < rows; ++i) {
    for (uint32_t j = 0; j < columns; ++j) {
      // a is the cell's corner in row i and b the one below it in the next row. With 3 columns,
      // cell (1, 2) has a = 6 and b = 10, giving 6, 7, 10 and 7, 11, 10.
      const auto a = static_cast<uint16_t>(i * RowLength() + j);
      const auto b = static_cast<uint16_t>((i + 1) * RowLength() + j);
      const uint16_t cell[6] = {a, uint16_t(a + 1), b, uint16_t(a + 1), uint16_t(b + 1), b};
      index = std::copy(cell, cell + 6, index);
    }
  }
  buffers->indices.Unlock();
  return true;
}

// Vertices are visited row by row, the same order the index formula in Create assumes.
template <typename Paint>
bool C3DModel::PaintVertices(Paint paint) {
  if (buffers == nullptr) return false;
  auto* vertex = static_cast<ModelVertex*>(buffers->vertices.Lock());
  if (vertex == nullptr) return false;
  for (uint32_t r = 0; r <= rows; ++r)
    for (uint32_t k = 0; k <= columns; ++k) paint(*vertex++, r, k);
  buffers->vertices.Unlock();
  return true;
}

bool C3DModel::BuildBand(uint32_t columnCount, uint32_t rowCount, float firstPolar,
                         float lastPolar) {
  if (!Create(rowCount, columnCount)) return false;
  return PaintVertices([&](ModelVertex& v, uint32_t r, uint32_t k) {
    // From 0 to pi over 2 rows, theta is 0, pi/2 and pi, so the heights are 1, 0 and -1.
    const float theta = firstPolar + (lastPolar - firstPolar) * float(r) / float(rows);
    const float phi = ColumnAngle(k, columns);
    v = {-std::sin(theta) * std::cos(phi), std::cos(theta),
         -std::sin(theta) * std::sin(phi), colour,
         float(k) / float(columns),        float(r) / float(rows)};
  });
}

bool C3DModel::BuildRing(uint32_t columnCount, float innerRadius, float outerRadius) {
  if (!Create(1, columnCount)) return false;
  return PaintVertices([&](ModelVertex& v, uint32_t i, uint32_t k) {
    const float radius = innerRadius + (outerRadius - innerRadius) * float(i);
    const float phi = ColumnAngle(k, columns);
    v = {radius * std::cos(phi),    1 - float(i), radius * std::sin(phi), colour,
         float(k) / float(columns), float(i)};
  });
}

bool C3DModel::SetColor(uint32_t argb) {
  if (!PaintVertices([argb](ModelVertex& v, uint32_t, uint32_t) { v.diffuse = argb; }))
    return false;
  // Stored only after the vertices took it, because the next build colours its vertices from this
  // field.
  colour = argb;
  return true;
}

bool C3DModel::SetAlpha(int32_t alpha) {
  if (!PaintVertices(
          [alpha](ModelVertex& v, uint32_t, uint32_t) { v.diffuse = WithAlpha(v.diffuse, alpha); }))
    return false;
  colour = WithAlpha(colour, alpha);
  return true;
}

bool C3DModel::FadeColorRows(TweenCurveFn curve, const float* a, const float* b) {
  // Reorders r, g, b, a floats into an ARGB word: {1, 0.5, 0, 1} becomes 0xFFFF8000.
  auto pack = [](const float* rgba) {
    return ChannelByte(rgba[3]) << 24 | ChannelByte(rgba[0]) << 16 | ChannelByte(rgba[1]) << 8 |
           ChannelByte(rgba[2]);
  };
  const bool painted = PaintVertices([&](ModelVertex& v, uint32_t r, uint32_t) {
    const float f = ProceduralModelCurve(curve, rows != 0 ? double(r) / rows : 0.0);
    float row[4];
    for (int c = 0; c < 4; ++c) row[c] = a[c] + (b[c] - a[c]) * f;
    v.diffuse = pack(row);
  });
  if (painted) colour = pack(a);
  return painted;
}

bool C3DModel::FadeAlphaRows(int32_t a, int32_t b, TweenCurveFn curve) {
  return PaintVertices([&](ModelVertex& v, uint32_t r, uint32_t) {
    const float f = ProceduralModelCurve(curve, rows != 0 ? double(r) / rows : 0.0);
    // The cast drops the fraction toward zero: from 255 to 0 over 4 rows, linear row 1 gets 255 -
    // 63 = 192.
    v.diffuse = WithAlpha(v.diffuse, a + static_cast<int32_t>(float(b - a) * f));
  });
}

void C3DModel::Draw() {
  if (buffers == nullptr || buffers->indices.count == 0) return;
  const orvane::graphic::render_state_guard_t lighting(D3DRS_LIGHTING, false);
  DrawPrimitives(buffers->indices.count / 3);
}

void C3DModel::DrawPrimitives(uint32_t primitiveCount) {
  IDirect3DDevice9* device = D3DDevice();
  if (device == nullptr || buffers == nullptr) return;
  device->SetIndices(buffers->indices.buffer);
  device->SetStreamSource(0, buffers->vertices.buffer, 0, CBasicVertexBuffer::kStride);
  device->SetFVF(CBasicVertexBuffer::kFVF);
  device->DrawIndexedPrimitive(buffers->primitive, 0, 0, buffers->vertices.count, 0,
                               primitiveCount);
}
