// A device whose textures and surfaces are plain memory, so that the texture library's loaders,
// savers and effects can be watched without a GL context.
#pragma once

#include <map>
#include <memory>
#include <utility>
#include <vector>

#include "platform/d3d9/d3d9.h"
#include "platform/d3dx/d3dx_tex_pixels.h"

// Keeps surfaces and textures in byte vectors behind the Direct3D 9 interfaces and records part of
// what the library does with them. FakeDevice creates both kinds, taking the pixel size from
// ConvertiblePixelBytes, and a FakeTexture holds one FakeSurface per level and forwards locks to
// it. Pixels arrive through LockRect, through TakeLevelBytes or, for default-pool textures whose
// levels refuse locks, through UpdateSurface. Rows are packed without padding, so a vector's
// length is width times height times pixel size. Tests read the public counters and maps
// afterwards.
class FakeSurface : public IDirect3DSurface9 {
 public:
  // pixelBytes has to agree with the format, because addresses are computed from it. The 0xCD fill
  // makes pixels nobody wrote recognisable.
  FakeSurface(uint32_t width, uint32_t height, D3DFORMAT format, D3DPOOL pool, uint32_t pixelBytes)
      : desc_{format, D3DRTYPE_SURFACE, 0, pool, D3DMULTISAMPLE_NONE, 0, width, height},
        pixelBytes_(pixelBytes),
        bytes_(size_t(width) * height * pixelBytes, 0xCD) {}
  HRESULT GetDesc(D3DSURFACE_DESC* desc) override {
    *desc = desc_;
    return D3D_OK;
  }
  // Hands out a pointer straight into bytes_, so writes take effect at once and UnlockRect has
  // nothing to do. Replacing the vector ends the pointer's validity. The rectangle is used
  // unchecked, and null means the whole surface.
  HRESULT LockRect(D3DLOCKED_RECT* locked, const RECT* rect, uint32_t flags) override {
    if (lockable_ == false) return D3DERR_INVALIDCALL;
    const RECT r = rect != nullptr ? *rect : RECT{0, 0, LONG(desc_.Width), LONG(desc_.Height)};
    locked->Pitch = int32_t(desc_.Width * pixelBytes_);
    // In an 8x8 surface of 4-byte pixels, a rectangle starting at left 5, top 6 begins at byte 6 *
    // 32 + 5 * 4 = 212.
    locked->pBits = bytes_.data() + size_t(r.top) * locked->Pitch + size_t(r.left) * pixelBytes_;
    return D3D_OK;
  }
  HRESULT UnlockRect() override { return D3D_OK; }

  std::vector<uint8_t>& bytes() { return bytes_; }
  // Converts a single pixel through the library's own PixelsToBgra, then packs the bytes as ARGB.
  // It ignores lockable_, and x and y must lie inside the surface.
  D3DCOLOR ArgbAt(uint32_t x, uint32_t y) {
    uint8_t bgra[4];
    PixelsToBgra(desc_.Format, bytes_.data() + (size_t(y) * desc_.Width + x) * pixelBytes_, 1,
                 bgra);
    return bgra[0] | (bgra[1] << 8) | (bgra[2] << 16) | (D3DCOLOR(bgra[3]) << 24);
  }
  bool lockable_ = true;

 private:
  D3DSURFACE_DESC desc_;
  uint32_t pixelBytes_;
  std::vector<uint8_t> bytes_;
};

class FakeTexture : public IDirect3DTexture9 {
 public:
  // Needs the resolved number of levels: 0 makes a texture without any, not a full chain. Sides
  // halve rounding down but stop at 1, so 10x6 goes on as 5x3, 2x1 and 1x1.
  FakeTexture(uint32_t width, uint32_t height, uint32_t levels, D3DFORMAT format, D3DPOOL pool,
              uint32_t pixelBytes) {
    for (uint32_t i = 0; i < levels; ++i) {
      levels_.push_back(new FakeSurface(width, height, format, pool, pixelBytes));
      width = std::max(1u, width / 2);
      height = std::max(1u, height / 2);
    }
  }
  ~FakeTexture() override {
    // Gives up the texture's own reference; a level obtained through GetSurfaceLevel has another
    // one, held by its caller.
    for (FakeSurface* level : levels_) level->Release();
  }
  D3DRESOURCETYPE GetType() override { return D3DRTYPE_TEXTURE; }
  uint32_t GetLevelCount() override { return uint32_t(levels_.size()); }
  HRESULT GetLevelDesc(uint32_t level, D3DSURFACE_DESC* desc) override {
    // at() throws for a level that does not exist instead of returning an error code.
    return levels_.at(level)->GetDesc(desc);
  }
  HRESULT GetSurfaceLevel(uint32_t level, IDirect3DSurface9** surface) override {
    levels_.at(level)->AddRef();
    *surface = levels_.at(level);
    return D3D_OK;
  }
  HRESULT LockRect(uint32_t level, D3DLOCKED_RECT* locked, const RECT* rect,
                   uint32_t flags) override {
    return levels_.at(level)->LockRect(locked, rect, flags);
  }
  HRESULT UnlockRect(uint32_t level) override { return D3D_OK; }
  // Takes a level's bytes when asked to, but never defers its lower levels.
  bool TakeLevelBytes(uint32_t level, std::vector<uint8_t>* bytes) override {
    // A refusal leaves the caller's vector untouched, so the level can still be written through a
    // lock. The size check turns away bytes of another size or pixel width.
    if (!takesBytes || bytes->size() != levels_.at(level)->bytes().size()) return false;
    // The caller's vector is left empty, which shows that its bytes have moved into the level.
    levels_.at(level)->bytes() = std::exchange(*bytes, {});
    ++taken;
    return true;
  }
  FakeSurface* level(uint32_t i) { return levels_.at(i); }
  bool takesBytes = false;
  int taken = 0;

 private:
  std::vector<FakeSurface*> levels_;
};

class FakeDevice : public IDirect3DDevice9 {
 public:
  HRESULT TestCooperativeLevel() override { return D3D_OK; }
  HRESULT Reset(D3DPRESENT_PARAMETERS*) override { return D3D_OK; }
  HRESULT BeginScene() override { return D3D_OK; }
  HRESULT EndScene() override { return D3D_OK; }
  HRESULT Clear(uint32_t, const D3DRECT*, uint32_t, D3DCOLOR, float, uint32_t) override {
    return D3D_OK;
  }
  HRESULT Present(const RECT*, const RECT*, HWND, const void*) override { return D3D_OK; }
  HRESULT SetDialogBoxMode(BOOL) override { return D3D_OK; }
  HRESULT GetDisplayMode(uint32_t, D3DDISPLAYMODE*) override { return D3D_OK; }
  HRESULT SetRenderState(D3DRENDERSTATETYPE state, uint32_t value) override {
    renderStates[state] = value;
    return D3D_OK;
  }
  // A state never set reads as 0, since the map inserts a zero on first access.
  HRESULT GetRenderState(D3DRENDERSTATETYPE state, uint32_t* value) override {
    *value = renderStates[state];
    return D3D_OK;
  }
  HRESULT SetSamplerState(uint32_t, D3DSAMPLERSTATETYPE, uint32_t) override { return D3D_OK; }
  HRESULT GetSamplerState(uint32_t, D3DSAMPLERSTATETYPE, uint32_t*) override { return D3D_OK; }

  HRESULT GetDeviceCaps(D3DCAPS9* out) override {
    *out = caps;
    return D3D_OK;
  }
  HRESULT CreateTexture(uint32_t width, uint32_t height, uint32_t levels, uint32_t usage,
                        D3DFORMAT format, D3DPOOL pool, IDirect3DTexture9** texture,
                        void**) override {
    // 0 stands for a format that cannot be converted; creation then fails and leaves *texture as
    // it was.
    const uint32_t bytes = ConvertiblePixelBytes(format);
    if (bytes == 0 || width == 0 || height == 0) return D3DERR_INVALIDCALL;
    auto* made = new FakeTexture(width, height, levels, format, pool, bytes);
    // Copied at creation, so changing the device's switch later does not affect existing textures.
    made->takesBytes = texturesTakeBytes;
    if (pool == D3DPOOL_DEFAULT) {
      // Refused locks force a loader to fill a separate surface and pass it to UpdateSurface.
      for (uint32_t i = 0; i < levels; ++i) made->level(i)->lockable_ = false;
    }
    *texture = made;
    return D3D_OK;
  }
  // These surfaces stay lockable whatever the pool, so they can serve as the staging side.
  HRESULT CreateOffscreenPlainSurface(uint32_t width, uint32_t height, D3DFORMAT format,
                                      D3DPOOL pool, IDirect3DSurface9** surface, void**) override {
    const uint32_t bytes = ConvertiblePixelBytes(format);
    if (bytes == 0) return D3DERR_INVALIDCALL;
    *surface = new FakeSurface(width, height, format, pool, bytes);
    return D3D_OK;
  }
  // Copies the whole contents and ignores the rectangle and the point, so both surfaces must have
  // the same size and format.
  HRESULT UpdateSurface(IDirect3DSurface9* source, const RECT*, IDirect3DSurface9* destination,
                        const POINT*) override {
    static_cast<FakeSurface*>(destination)->bytes() = static_cast<FakeSurface*>(source)->bytes();
    ++updates;
    return D3D_OK;
  }
  HRESULT SetTexture(uint32_t stage, IDirect3DBaseTexture9* texture) override {
    // Stores the bare pointer without taking a reference; it is good only as long as the test
    // keeps the texture alive.
    boundTextures[stage] = texture;
    return D3D_OK;
  }

  // All zero at first, so no power-of-two limit is reported until a test sets one.
  D3DCAPS9 caps{};
  bool texturesTakeBytes = false;
  std::map<uint32_t, uint32_t> renderStates;
  std::map<uint32_t, IDirect3DBaseTexture9*> boundTextures;
  int updates = 0;
};
