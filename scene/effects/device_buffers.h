// `CBuffer`: a device vertex or index buffer in the managed pool with its element count, grown or
// shrunk by copying into a new buffer, and the two kinds procedural models draw from.
#pragma once

#include <cstdint>

#include "platform/d3d9/d3d9.h"

template <typename Buffer>
class CBuffer {
 public:
  CBuffer() = default;
  virtual ~CBuffer() { Release(); }
  CBuffer(const CBuffer&) = delete;
  CBuffer& operator=(const CBuffer&) = delete;

  // Nothing for an unchanged count; 0 releases the buffer; otherwise a new buffer takes the old
  // one's first elements. False, keeping the old buffer, when the new one cannot be made or filled
  // (or there is no device).
  bool Resize(uint32_t newCount);
  // The whole buffer locked with NOSYSLOCK; null without a buffer or when the lock fails.
  void* Lock();
  void Unlock() { buffer->Unlock(); }

  Buffer* buffer = nullptr;
  uint32_t count = 0;

 protected:
  // A new device buffer of `elements` elements; null when the device refuses.
  virtual Buffer* Create(IDirect3DDevice9* device, uint32_t elements) = 0;
  virtual uint32_t ElementSize() const = 0;

 private:
  void Release();
};

// Vertices of format XYZ, DIFFUSE, TEX1.
class CBasicVertexBuffer : public CBuffer<IDirect3DVertexBuffer9> {
 public:
  static constexpr uint32_t kFVF = 0x142;
  static constexpr uint32_t kStride = 24;

 protected:
  IDirect3DVertexBuffer9* Create(IDirect3DDevice9* device, uint32_t elements) override;
  uint32_t ElementSize() const override { return kStride; }
};

// 16-bit indices.
class CBasicIndexBuffer : public CBuffer<IDirect3DIndexBuffer9> {
 public:
  static constexpr D3DFORMAT kFormat = D3DFMT_INDEX16;
  static constexpr uint32_t kIndexSize = 2;

 protected:
  IDirect3DIndexBuffer9* Create(IDirect3DDevice9* device, uint32_t elements) override;
  uint32_t ElementSize() const override { return kIndexSize; }
};

extern template class CBuffer<IDirect3DVertexBuffer9>;
extern template class CBuffer<IDirect3DIndexBuffer9>;
