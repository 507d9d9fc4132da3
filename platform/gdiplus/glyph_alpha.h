// Glyph coverage to font texels: the alpha levels a texture format holds, and the white texels
// of that alpha that glyph textures store.
#pragma once

#include <cstdint>

#include "platform/d3d9/d3d9_types.h"
#include "platform/gdiplus/graphics.h"

namespace Gdiplus {

// Bits of alpha a glyph texture format holds: 4 for D3DFMT_A4R4G4B4, 1 for D3DFMT_A1R5G5B5, 8 for
// D3DFMT_A8R8G8B8; 0 for formats glyphs are not stored in.
int GlyphAlphaBits(D3DFORMAT format);

// The alpha level a coverage value becomes in `format`, as 0..255 (its top bits, widened again:
// 4-bit levels are multiples of 17, 1-bit ones 0 or 255).
uint8_t QuantizeGlyphAlpha(uint8_t coverage, D3DFORMAT format);

// The texel of a glyph pixel: white with the quantised alpha, and all zero where the alpha is 0.
// 16-bit formats use the low half; 0 for formats glyphs are not stored in.
uint32_t GlyphTexel(uint8_t coverage, D3DFORMAT format);

// Writes the bitmap's [left, left + width) x [top, top + height) into texels of `format`, rows
// `pitch` bytes apart; false, writing nothing, when the rectangle leaves the bitmap or the format
// holds no glyphs.
bool WriteGlyphTexels(const Bitmap& source, INT left, INT top, INT width, INT height,
                      uint8_t* texels, INT pitch, D3DFORMAT format);

// Writes a `width` x `height` block of texels holding one rendered glyph whose pen sits at `penX`
// on the row `baseline`: the glyph's coverage where it falls inside the block, alpha 0 elsewhere.
// The same texels as drawing the glyph in white on a cleared bitmap and writing those, without
// the bitmap. False, writing nothing, when the format holds no glyphs.
bool WriteGlyphBlock(const GlyphRaster& glyph, INT penX, INT baseline, INT width, INT height,
                     uint8_t* texels, INT pitch, D3DFORMAT format);

}  // namespace Gdiplus
