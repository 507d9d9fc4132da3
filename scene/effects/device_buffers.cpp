// Managed device buffers resized by copy.
#include "scene/effects/device_buffers.h"

#include <algorithm>
#include <cstring>

#include "media/device/d3d_application.h"

// Resizing builds the new managed buffer first, through the derived class's `Create`, copies the
// shared elements while both buffers are locked, and only then gives up the old one. A failure at
// any step therefore leaves `buffer` and `count` as they were. The derived classes supply just the
// creation call and the element size, which turns element counts into bytes.
template <typename Buffer>
bool CBuffer<Buffer>::Resize(uint32_t newCount) {
  if (newCount == count) return true;
  if (newCount == 0) {
    Release();
    return true;
  }
  IDirect3DDevice9* device = D3DDevice();
  Buffer* fresh = device != nullptr ? Create(device, newCount) : nullptr;
  if (fresh == nullptr) return false;
  if (buffer != nullptr) {
    void* to = nullptr;
    void* from = nullptr;
    if (FAILED(fresh->Lock(0, 0, &to, D3DLOCK_NOSYSLOCK))) {
      fresh->Release();
      return false;
    }
    if (FAILED(buffer->Lock(0, 0, &from, D3DLOCK_NOSYSLOCK))) {
      fresh->Unlock();
      fresh->Release();
      return false;
    }
    // Only the elements both sizes share are copied. Growing from 100 to 150 vertices copies 100 *
    // 24 = 2400 bytes and leaves the last 50 for the caller to fill; shrinking to 40 copies 960.
    std::memcpy(to, from, size_t(std::min(count, newCount)) * ElementSize());
    buffer->Unlock();
    fresh->Unlock();
  }
  // Also zeroes `count`, so both fields are set after it.
  Release();
  buffer = fresh;
  count = newCount;
  return true;
}

template <typename Buffer>
void* CBuffer<Buffer>::Lock() {
  void* data = nullptr;
  if (buffer == nullptr || FAILED(buffer->Lock(0, 0, &data, D3DLOCK_NOSYSLOCK))) return nullptr;
  return data;
}

template <typename Buffer>
void CBuffer<Buffer>::Release() {
  if (buffer != nullptr) buffer->Release();
  buffer = nullptr;
  count = 0;
}

// The template bodies are in this source file, so another buffer type needs its own instantiation
// here.
template class CBuffer<IDirect3DVertexBuffer9>;
template class CBuffer<IDirect3DIndexBuffer9>;

IDirect3DVertexBuffer9* CBasicVertexBuffer::Create(IDirect3DDevice9* device, uint32_t elements) {
  IDirect3DVertexBuffer9* made = nullptr;
  const HRESULT hr =
      device->CreateVertexBuffer(elements * kStride, 0, kFVF, D3DPOOL_MANAGED, &made, nullptr);
  return SUCCEEDED(hr) ? made : nullptr;
}

IDirect3DIndexBuffer9* CBasicIndexBuffer::Create(IDirect3DDevice9* device, uint32_t elements) {
  IDirect3DIndexBuffer9* made = nullptr;
  const HRESULT hr =
      device->CreateIndexBuffer(elements * kIndexSize, 0, kFormat, D3DPOOL_MANAGED, &made, nullptr);
  return SUCCEEDED(hr) ? made : nullptr;
}
