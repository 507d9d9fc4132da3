// The billboard managers' shared vertex batch: one buffer of pre-built vertices with the key they
// are drawn with, a fixed index list of 256 quads, and the draw of a full or finished batch.
#pragma once

#include <cstddef>
#include <cstdint>

class D3DTexture;

inline constexpr uint32_t kBatchVertices = 1024;
inline constexpr uint32_t kBatchQuads = 256;

// What the vertices of one draw share.
struct BatchKey {
  uint32_t fvf = 0;
  uint32_t stride = 0;
  uint8_t zTest = 0;
  D3DTexture* texture = nullptr;

  bool operator==(const BatchKey& other) const {
    return fvf == other.fvf && zTest == other.zTest && texture == other.texture;
  }
};

struct VertexBatch {
  alignas(16) uint8_t vertices[kBatchVertices * 32];
  uint32_t count = 0;  // vertices built
  BatchKey key;

  uint8_t* end() { return vertices + static_cast<size_t>(count) * key.stride; }
  bool full() const { return count >= kBatchVertices; }
};

extern VertexBatch g_vertexBatch;

// Quad q uses 4q, 4q+1, 4q+2, 4q+2, 4q+1, 4q+3.
const uint16_t* QuadIndexList();
// Draws the batch's vertices as one indexed triangle list with its key's format, texture and depth
// test, and empties it.
void FlushVertexBatch();
// Empties the batch and forgets its key, so that the next pass starts afresh.
void ResetVertexBatch();
