// The shared vertex batch and its draw.
#include "scene/effects/vertex_batch.h"

#include <array>

#include "media/device/d3d_application.h"
#include "media/device/d3d_texture.h"

// Holds the vertex buffer the billboard managers fill and turns its contents into one indexed draw
// call. A flush sets the device state from the key and empties the batch but keeps the key,
// whereas a reset clears both.
VertexBatch g_vertexBatch;

const uint16_t* QuadIndexList() {
  // Built once, on first use. Quad 1 gives 4, 5, 6, 6, 5, 7, and the last quad ends at index 1023.
  static const std::array<uint16_t, kBatchQuads* 6> list = [] {
    std::array<uint16_t, kBatchQuads * 6> l{};
    for (uint32_t q = 0; q < kBatchQuads; ++q) {
      const auto b = static_cast<uint16_t>(4 * q);
      const uint16_t quad[6] = {
          b, uint16_t(b + 1), uint16_t(b + 2), uint16_t(b + 2), uint16_t(b + 1), uint16_t(b + 3)};
      for (int i = 0; i < 6; ++i) l[6 * q + i] = quad[i];
    }
    return l;
  }();
  return list.data();
}

void FlushVertexBatch() {
  VertexBatch& batch = g_vertexBatch;
  IDirect3DDevice9* device = D3DDevice();
  device->SetFVF(batch.key.fvf);
  D3D_SetTexture(batch.key.texture, 0);  // logs its own failure
  device->SetRenderState(D3DRS_ZENABLE, batch.key.zTest);
  device->DrawIndexedPrimitiveUP(D3DPT_TRIANGLELIST, 0, batch.count, batch.count / 2,
                                 QuadIndexList(), D3DFMT_INDEX16, batch.vertices, batch.key.stride);
  batch.count = 0;
}

void ResetVertexBatch() {
  g_vertexBatch.count = 0;
  g_vertexBatch.key = {};
}
