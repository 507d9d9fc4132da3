// The surface formats the device can hold: bytes per pixel or block, how a format's bytes go to GL
// and how its missing channels read when sampled.
#pragma once

#include <cstdint>

#include "platform/d3d9/d3d9_types.h"

struct FormatInfo {
  D3DFORMAT format = D3DFMT_UNKNOWN;
  uint32_t blockBytes = 0;  // bytes per pixel, or per 4x4 block for the compressed formats
  bool compressed = false;
  bool depth = false;
  bool stencil = false;
  uint32_t glInternal = 0;
  uint32_t glFormat = 0;
  uint32_t glType = 0;
  int32_t swizzle[4] = {0, 0, 0, 0};  // GL swizzle sources of red, green, blue, alpha; 0 = identity
};

// Null for a format the device does not hold.
const FormatInfo* FindFormat(D3DFORMAT format);

// Bytes in a row of the format at the width, and rows of bytes at the height (blocks of 4 rows for
// the compressed formats).
uint32_t FormatPitch(const FormatInfo& info, uint32_t width);
uint32_t FormatRows(const FormatInfo& info, uint32_t height);

// Levels of a full chain down to 1 x 1 from the size.
uint32_t FullLevelChain(uint32_t width, uint32_t height);

// The description of a surface, or of one level of a texture, without multisampling.
D3DSURFACE_DESC SurfaceDesc(uint32_t width, uint32_t height, D3DFORMAT format, uint32_t usage,
                            D3DPOOL pool);
