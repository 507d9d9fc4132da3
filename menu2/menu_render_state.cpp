/*
 * Collects what the device has bound now and passes it to scope guards, so that building one
 * MenuRenderStateGuard sets up menu drawing and destroying it undoes that. The three reading
 * helpers hand back zero or null when there is no device or the read fails.
 */
#include "menu2/menu_render_state.h"

namespace menu2 {

using orvane::graphic::current_device;

FilterGuard::FilterGuard(uint32_t filter)
    : min_(0, D3DSAMP_MINFILTER, filter), mag_(0, D3DSAMP_MAGFILTER, filter) {}

namespace {

// The FVF guard sets what it read: the format stays, and comes back at scope end.
uint32_t CurrentFvf() {
  uint32_t fvf = 0;
  if (IDirect3DDevice9* device = current_device()) device->GetFVF(&fvf);
  return fvf;
}

// Likewise the texture of stage 0 and stream 0: read now, so the guards keep them set.
IDirect3DBaseTexture9* CurrentTexture() {
  IDirect3DBaseTexture9* texture = nullptr;
  IDirect3DDevice9* device = current_device();
  // GetTexture adds a reference on success, so it is given back at once and the caller gets a
  // borrowed pointer.
  if (device != nullptr && SUCCEEDED(device->GetTexture(0, &texture)) && texture != nullptr)
    texture->Release();  // the device holds it meanwhile
  return texture;
}

MenuRenderStateGuard::Stream CurrentStream() {
  MenuRenderStateGuard::Stream s;
  IDirect3DDevice9* device = current_device();
  if (device != nullptr && SUCCEEDED(device->GetStreamSource(0, &s.buffer, &s.offset, &s.stride)) &&
      s.buffer != nullptr)
    s.buffer->Release();
  return s;
}

}  // namespace

// Delegating reads buffer, offset and stride in one call, so stream_ is built from a single
// consistent reading.
MenuRenderStateGuard::MenuRenderStateGuard() : MenuRenderStateGuard(CurrentStream()) {}

// Members are initialised in declaration order, so CurrentTexture and CurrentFvf run just before
// their own guards set those states.
MenuRenderStateGuard::MenuRenderStateGuard(const Stream& stream)
    : cull_(D3DRS_CULLMODE, DeviceValue(D3DCULL_CCW)),
      lighting_(D3DRS_LIGHTING, false),
      z_(D3DRS_ZENABLE, true),
      zWrite_(D3DRS_ZWRITEENABLE, false),
      zFunc_(D3DRS_ZFUNC, DeviceValue(D3DCMP_ALWAYS)),
      srcBlend_(D3DRS_SRCBLEND, DeviceValue(D3DBLEND_SRCALPHA)),
      destBlend_(D3DRS_DESTBLEND, DeviceValue(D3DBLEND_INVSRCALPHA)),
      blendOp_(D3DRS_BLENDOP, DeviceValue(D3DBLENDOP_ADD)),
      alphaBlend_(D3DRS_ALPHABLENDENABLE, true),
      alphaTest_(D3DRS_ALPHATESTENABLE, false),
      alphaFunc_(D3DRS_ALPHAFUNC, DeviceValue(D3DCMP_GREATEREQUAL)),
      addressU_(0, D3DSAMP_ADDRESSU, DeviceValue(D3DTADDRESS_WRAP)),
      addressV_(0, D3DSAMP_ADDRESSV, DeviceValue(D3DTADDRESS_WRAP)),
      filter_(DeviceValue(D3DTEXF_POINT)),
      stream_(0, stream.buffer, stream.offset, stream.stride),
      indices_(nullptr),
      texture_(0, CurrentTexture()),
      fvf_(CurrentFvf()) {}

}  // namespace menu2
