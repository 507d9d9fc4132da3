// What the GL driver offers, probed once, and the device capabilities and format answers made from
// it, so that they can be decided (and tested) without a context.
#pragma once

#include <cstdint>
#include <set>
#include <string>

#include "platform/d3d9/d3d9_types.h"

struct GlLimits {
  std::string vendor;
  std::string renderer;
  std::string version;
  bool software = false;  // Mesa's software rasterizers
  uint32_t maxTextureSize = 0;
  uint32_t maxAnisotropy = 1;         // 1 without anisotropic filtering
  bool s3tc = false;                  // compressed DXT textures
  std::set<D3DFORMAT> renderTargets;  // colour formats a framebuffer accepts
  std::set<D3DFORMAT> depthStencils;  // depth formats a framebuffer accepts
};

// The capabilities of the GL device of the type.
void FillCapsFromLimits(const GlLimits& limits, D3DDEVTYPE type, uint32_t adapter, D3DCAPS9* caps);

// D3D_OK when a resource of the usage and type can have the format, else D3DERR_NOTAVAILABLE.
HRESULT CheckFormatFromLimits(const GlLimits& limits, uint32_t usage, D3DRESOURCETYPE type,
                              D3DFORMAT format);

// The back-buffer formats a device presents: X8R8G8B8 and A8R8G8B8, and R5G6B5 where GL renders to it.
bool BackBufferFormatSupported(const GlLimits& limits, D3DFORMAT format);
