// Glyph alpha quantised to the font texture's format. The top bits of the coverage are kept, so a
// faint edge below one level of the format vanishes rather than becoming a visible step.
#include "platform/gdiplus/glyph_alpha.h"

#include <algorithm>
#include <cstring>

namespace Gdiplus {

int GlyphAlphaBits(D3DFORMAT format) {
  switch (format) {
    case D3DFMT_A4R4G4B4: return 4;
    case D3DFMT_A1R5G5B5: return 1;
    case D3DFMT_A8R8G8B8: return 8;
    default: return 0;
  }
}

uint8_t QuantizeGlyphAlpha(uint8_t coverage, D3DFORMAT format) {
  switch (GlyphAlphaBits(format)) {
    case 4: return static_cast<uint8_t>((coverage >> 4) * 17);
    case 1: return coverage >= 128 ? 255 : 0;
    case 8: return coverage;
    default: return 0;
  }
}

uint32_t GlyphTexel(uint8_t coverage, D3DFORMAT format) {
  const uint8_t alpha = QuantizeGlyphAlpha(coverage, format);
  if (alpha == 0) return 0;
  switch (format) {
    case D3DFMT_A4R4G4B4: return (static_cast<uint32_t>(alpha >> 4) << 12) | 0x0FFFu;
    case D3DFMT_A1R5G5B5: return 0xFFFFu;
    case D3DFMT_A8R8G8B8: return (static_cast<uint32_t>(alpha) << 24) | 0x00FFFFFFu;
    default: return 0;
  }
}

namespace {

// Every coverage value's texel: a glyph has hundreds of pixels.
void TexelTable(D3DFORMAT format, uint32_t* texelOf) {
  for (unsigned c = 0; c < 256; ++c) texelOf[c] = GlyphTexel(static_cast<uint8_t>(c), format);
}

}  // namespace

bool WriteGlyphTexels(const Bitmap& source, INT left, INT top, INT width, INT height,
                      uint8_t* texels, INT pitch, D3DFORMAT format) {
  const int bits = GlyphAlphaBits(format);
  if (bits == 0 || texels == nullptr || left < 0 || top < 0 || width < 0 || height < 0)
    return false;
  if (left > source.GetWidth() - width || top > source.GetHeight() - height) return false;
  const INT texelBytes = format == D3DFMT_A8R8G8B8 ? 4 : 2;
  if (pitch < width * texelBytes) return false;
  uint32_t texelOf[256];
  TexelTable(format, texelOf);
  for (INT y = 0; y < height; ++y) {
    const uint8_t* alpha = source.Alpha() + static_cast<size_t>(top + y) * source.GetWidth() + left;
    uint8_t* row = texels + static_cast<size_t>(y) * pitch;
    if (texelBytes == 2) {
      for (INT x = 0; x < width; ++x) {
        const auto texel = static_cast<uint16_t>(texelOf[alpha[x]]);
        std::memcpy(row + static_cast<size_t>(x) * 2, &texel, 2);  // little-endian
      }
    } else {
      for (INT x = 0; x < width; ++x)
        std::memcpy(row + static_cast<size_t>(x) * 4, &texelOf[alpha[x]], 4);
    }
  }
  return true;
}

bool WriteGlyphBlock(const GlyphRaster& glyph, INT penX, INT baseline, INT width, INT height,
                     uint8_t* texels, INT pitch, D3DFORMAT format) {
  if (GlyphAlphaBits(format) == 0 || texels == nullptr || width < 0 || height < 0) return false;
  const INT texelBytes = format == D3DFMT_A8R8G8B8 ? 4 : 2;
  if (pitch < width * texelBytes) return false;
  // Alpha 0 is the all-zero texel in every glyph format.
  for (INT y = 0; y < height; ++y)
    std::memset(texels + static_cast<size_t>(y) * pitch, 0,
                static_cast<size_t>(width) * texelBytes);
  if (glyph.coverage == nullptr) return true;
  uint32_t texelOf[256];
  TexelTable(format, texelOf);
  // The glyph's rows and columns that fall inside the block.
  const INT x0 = penX + glyph.left, y0 = baseline + glyph.top;
  const INT firstRow = std::max(0, -y0), endRow = std::min(glyph.rows, height - y0);
  const INT firstColumn = std::max(0, -x0), endColumn = std::min(glyph.width, width - x0);
  for (INT row = firstRow; row < endRow; ++row) {
    const uint8_t* source = glyph.coverage + static_cast<size_t>(row) * glyph.pitch;
    uint8_t* target =
        texels + static_cast<size_t>(y0 + row) * pitch + static_cast<size_t>(x0) * texelBytes;
    for (INT column = firstColumn; column < endColumn; ++column) {
      const unsigned coverage = glyph.packedBits
                                    ? ((source[column >> 3] >> (7 - (column & 7))) & 1u) * 255u
                                    : source[column];
      if (texelBytes == 2) {
        const auto texel = static_cast<uint16_t>(texelOf[coverage]);
        std::memcpy(target + static_cast<size_t>(column) * 2, &texel, 2);  // little-endian
      } else {
        std::memcpy(target + static_cast<size_t>(column) * 4, &texelOf[coverage], 4);
      }
    }
  }
  return true;
}

}  // namespace Gdiplus
