// `D3DSurface`: a device surface (render target, depth-stencil or off-screen plain) that is made
// again from its stored description after a device reset.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "platform/d3d9/d3d9.h"

class D3DSurface {
 public:
  // Count 1, no name or surface, description zero, lockable and discard -1; appended to the list.
  D3DSurface();
  D3DSurface(const D3DSurface&) = delete;
  D3DSurface& operator=(const D3DSurface&) = delete;

  // Releases the surface, forgets the name, leaves the surface list. Idempotent.
  void Destroy();
  int32_t AddRef() { return ++count; }
  // Drops one count; at 0 destroys and frees the record. Returns the new count.
  int32_t Release();

  HRESULT NameShadowDepth();
  // A D16 depth-stencil surface of the size, discarded on present.
  HRESULT CreateDepthStencilSurface(uint32_t width, uint32_t height);
  // Makes the surface again from the description when it is missing.
  HRESULT Restore();

  int32_t count = 1;
  std::string name;  // empty: none
  IDirect3DSurface9* surface = nullptr;
  D3DSURFACE_DESC description{};
  int32_t lockable = -1;  // render targets: their lockable flag
  int32_t discard = -1;   // depth-stencil surfaces: their discard flag

 private:
  ~D3DSurface();
  bool listed_ = false;
};

// A new record with a depth-stencil surface; out stays null on failure.
HRESULT D3D_CreateDepthStencil(D3DSurface** out, uint32_t width, uint32_t height);

// The surface list (creation order). Only under `GraphicsLock`.
std::vector<D3DSurface*>& SurfaceList();
