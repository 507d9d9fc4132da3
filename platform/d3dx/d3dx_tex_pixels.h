// Pixels of the texture formats the loaders and savers convert: to and from 32-bit BGRA, per row.
#pragma once

#include <cstdint>

#include "platform/d3d9/d3d9_types.h"

// Bytes per pixel of a format these functions convert; 0 for any other (block-compressed, float).
uint32_t ConvertiblePixelBytes(D3DFORMAT format);
bool FormatKeepsAlpha(D3DFORMAT format);

// `count` pixels of the format into B, G, R, A bytes, and back. Channels the format lacks read as
// 0 (colour) or 255 (alpha); luminance is written from the colour's weighted sum.
void PixelsToBgra(D3DFORMAT format, const uint8_t* pixels, uint32_t count, uint8_t* bgra);
void PixelsFromBgra(D3DFORMAT format, const uint8_t* bgra, uint32_t count, uint8_t* pixels);
