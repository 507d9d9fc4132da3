// The null device's resources. Textures and surfaces keep their size and format and no pixels: a
// lock hands out zeroed bytes of the locked area for the caller to fill, dropped at the unlock.
// Vertex and index buffers keep their bytes, as meshes read theirs back.
#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "platform/d3d9/d3d9.h"
#include "platform/d3d9/formats.h"

// Size and format of one image; the lock's bytes while it is locked.
class NullSurface final : public IDirect3DSurface9 {
 public:
  explicit NullSurface(const D3DSURFACE_DESC& desc) : desc_(desc) {}
  HRESULT GetDesc(D3DSURFACE_DESC* desc) override;
  HRESULT LockRect(D3DLOCKED_RECT* locked, const RECT* rect, uint32_t flags) override;
  HRESULT UnlockRect() override;

 private:
  D3DSURFACE_DESC desc_;
  std::unique_ptr<uint8_t[]> locked_;
};

class NullTexture final : public IDirect3DTexture9 {
 public:
  // levels: the count asked for, 0 or more than the full chain meaning the full chain.
  NullTexture(uint32_t width, uint32_t height, uint32_t levels, const D3DSURFACE_DESC& level0);
  ~NullTexture() override;
  D3DRESOURCETYPE GetType() override { return D3DRTYPE_TEXTURE; }
  uint32_t GetLevelCount() override { return static_cast<uint32_t>(levels_.size()); }
  HRESULT GetLevelDesc(uint32_t level, D3DSURFACE_DESC* desc) override;
  HRESULT GetSurfaceLevel(uint32_t level, IDirect3DSurface9** surface) override;
  HRESULT LockRect(uint32_t level, D3DLOCKED_RECT* locked, const RECT* rect,
                   uint32_t flags) override;
  HRESULT UnlockRect(uint32_t level) override;
  // Taken and dropped: the texture keeps no pixels.
  bool TakeLevelBytes(uint32_t level, std::vector<uint8_t>* bytes) override;

 private:
  std::vector<NullSurface*> levels_;
};

// A vertex or index buffer: its bytes, locked in place, and the description it was made with.
template <typename Interface, typename Desc>
class NullBuffer final : public Interface {
 public:
  explicit NullBuffer(const Desc& desc) : desc_(desc), bytes_(desc.Size) {}
  HRESULT Lock(uint32_t offset, uint32_t size, void** data, uint32_t) override {
    if (data == nullptr) return D3DERR_INVALIDCALL;
    *data = nullptr;
    if (offset > bytes_.size() || (size != 0 && size > bytes_.size() - offset))
      return D3DERR_INVALIDCALL;
    *data = bytes_.data() + offset;
    return D3D_OK;
  }
  HRESULT Unlock() override { return D3D_OK; }
  HRESULT GetDesc(Desc* desc) override {
    if (desc == nullptr) return D3DERR_INVALIDCALL;
    *desc = desc_;
    return D3D_OK;
  }

 private:
  Desc desc_;
  std::vector<uint8_t> bytes_;
};
using NullVertexBuffer = NullBuffer<IDirect3DVertexBuffer9, D3DVERTEXBUFFER_DESC>;
using NullIndexBuffer = NullBuffer<IDirect3DIndexBuffer9, D3DINDEXBUFFER_DESC>;
