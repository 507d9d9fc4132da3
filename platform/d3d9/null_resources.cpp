// Null textures and surfaces: sizes without pixels.
#include "platform/d3d9/null_resources.h"

#include <algorithm>
#include <utility>

// Implements images that know their size and format but store no pixels. A texture is a list of
// surfaces, one for each mip level, and passes its calls to the level they name. Memory exists
// only between a surface's lock and its unlock, so nothing written there can be read back later.
HRESULT NullSurface::GetDesc(D3DSURFACE_DESC* desc) {
  if (desc == nullptr) return D3DERR_INVALIDCALL;
  *desc = desc_;
  return D3D_OK;
}

HRESULT NullSurface::LockRect(D3DLOCKED_RECT* locked, const RECT* rect, uint32_t) {
  // A surface takes one lock at a time; locked_ being set is what marks it as locked.
  if (locked == nullptr || locked_ != nullptr) return D3DERR_INVALIDCALL;
  RECT area{0, 0, static_cast<int32_t>(desc_.Width), static_cast<int32_t>(desc_.Height)};
  if (rect != nullptr) {
    // Empty, inverted or overhanging areas fail: on a 64 by 64 surface, right may be 64 but not
    // 65.
    if (rect->left < 0 || rect->top < 0 || rect->left >= rect->right || rect->top >= rect->bottom ||
        rect->right > area.right || rect->bottom > area.bottom) {
      return D3DERR_INVALIDCALL;
    }
    area = *rect;
  }
  const FormatInfo* format = FindFormat(desc_.Format);
  if (format == nullptr) return D3DERR_INVALIDCALL;
  // The pitch is that of the locked area, not of the whole surface, so callers must step by the
  // Pitch returned.
  const uint32_t pitch = FormatPitch(*format, static_cast<uint32_t>(area.right - area.left));
  const uint32_t rows = FormatRows(*format, static_cast<uint32_t>(area.bottom - area.top));
  // make_unique zeroes the bytes, and widening before the multiplication keeps a large size from
  // wrapping at 32 bits.
  locked_ = std::make_unique<uint8_t[]>(static_cast<size_t>(pitch) * rows);
  locked->Pitch = static_cast<int32_t>(pitch);
  locked->pBits = locked_.get();
  return D3D_OK;
}

HRESULT NullSurface::UnlockRect() {
  if (locked_ == nullptr) return D3DERR_INVALIDCALL;
  // Frees the bytes, so pBits from the lock is invalid from here on.
  locked_.reset();
  return D3D_OK;
}

NullTexture::NullTexture(uint32_t width, uint32_t height, uint32_t levels,
                         const D3DSURFACE_DESC& level0) {
  const uint32_t chain = FullLevelChain(width, height);
  if (levels == 0 || levels > chain) levels = chain;
  for (uint32_t level = 0; level < levels; ++level) {
    D3DSURFACE_DESC desc = level0;
    // Sides halve down to 1: for 256 by 64, level 7 is 2 by 1, as 64 >> 7 is 0.
    desc.Width = std::max(1u, width >> level);
    desc.Height = std::max(1u, height >> level);
    levels_.push_back(new NullSurface(desc));
  }
}

NullTexture::~NullTexture() {
  // Released and not deleted, because a caller of GetSurfaceLevel may still hold a level.
  for (NullSurface* level : levels_) level->Release();
}

HRESULT NullTexture::GetLevelDesc(uint32_t level, D3DSURFACE_DESC* desc) {
  if (level >= levels_.size()) return D3DERR_INVALIDCALL;
  return levels_[level]->GetDesc(desc);
}

HRESULT NullTexture::GetSurfaceLevel(uint32_t level, IDirect3DSurface9** surface) {
  if (surface == nullptr) return D3DERR_INVALIDCALL;
  *surface = nullptr;
  if (level >= levels_.size()) return D3DERR_INVALIDCALL;
  levels_[level]->AddRef();
  *surface = levels_[level];
  return D3D_OK;
}

HRESULT NullTexture::LockRect(uint32_t level, D3DLOCKED_RECT* locked, const RECT* rect,
                              uint32_t flags) {
  if (level >= levels_.size()) return D3DERR_INVALIDCALL;
  return levels_[level]->LockRect(locked, rect, flags);
}

HRESULT NullTexture::UnlockRect(uint32_t level) {
  if (level >= levels_.size()) return D3DERR_INVALIDCALL;
  return levels_[level]->UnlockRect();
}

bool NullTexture::TakeLevelBytes(uint32_t level, std::vector<uint8_t>* bytes) {
  if (bytes == nullptr || level >= levels_.size()) return false;
  D3DSURFACE_DESC desc{};
  levels_[level]->GetDesc(&desc);
  const FormatInfo* format = FindFormat(desc.Format);
  // Only uncompressed data of exactly pitch times height is taken; on false the caller's bytes are
  // untouched.
  if (format == nullptr || format->compressed ||
      bytes->size() != static_cast<size_t>(FormatPitch(*format, desc.Width)) * desc.Height) {
    return false;
  }
  // Swaps in an empty vector; the old contents are freed as the discarded result.
  std::exchange(*bytes, {});
  return true;
}
