// Device states the balloons and the older windows draw their pictures with.
#pragma once

#include <cstdint>

#include "platform/d3d9/d3d9.h"

// Texture addressing on both axes (wrapping or clamping).
void SetTextureAddressing(IDirect3DDevice9* device, uint32_t mode);
// Alpha blending with source alpha over inverse source alpha, and point filtering.
void SetBlendedPointDrawing(IDirect3DDevice9* device);
