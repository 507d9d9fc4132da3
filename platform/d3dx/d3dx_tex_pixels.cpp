// Pixels of the texture formats the loaders and savers convert: each format is a set of channel
// masks over a little-endian pixel of up to 8 bytes, so one pair of loops serves them all.
#include "platform/d3dx/d3dx_tex_pixels.h"

#include <bit>
#include <cstring>

namespace {

// Masks apply to a pixel loaded with its first byte lowest, so R8G8B8 with blue mask 0xFF has blue
// in byte 0. A zero mask means the format lacks that channel, and Extract and Insert both test for
// it before counting trailing zeros.
struct Layout {
  D3DFORMAT format;
  uint32_t bytes;
  uint64_t red, green, blue, alpha;
  uint64_t unused;  // bits written as ones (the X of X8R8G8B8)
  bool luminance;   // `red` holds the luminance
};

// A format without a row here counts as not convertible: its pixel size is 0 and both converters
// return without writing. Each nonzero channel mask must be one unbroken run of bits, since the
// scaling takes the shifted mask as the channel's maximum.
constexpr Layout kLayouts[] = {
    {D3DFMT_A8R8G8B8, 4, 0xFF0000, 0xFF00, 0xFF, 0xFF000000, 0, false},
    {D3DFMT_X8R8G8B8, 4, 0xFF0000, 0xFF00, 0xFF, 0, 0xFF000000, false},
    {D3DFMT_A8B8G8R8, 4, 0xFF, 0xFF00, 0xFF0000, 0xFF000000, 0, false},
    {D3DFMT_X8B8G8R8, 4, 0xFF, 0xFF00, 0xFF0000, 0, 0xFF000000, false},
    {D3DFMT_R8G8B8, 3, 0xFF0000, 0xFF00, 0xFF, 0, 0, false},
    {D3DFMT_R5G6B5, 2, 0xF800, 0x7E0, 0x1F, 0, 0, false},
    {D3DFMT_X1R5G5B5, 2, 0x7C00, 0x3E0, 0x1F, 0, 0x8000, false},
    {D3DFMT_A1R5G5B5, 2, 0x7C00, 0x3E0, 0x1F, 0x8000, 0, false},
    {D3DFMT_A4R4G4B4, 2, 0xF00, 0xF0, 0xF, 0xF000, 0, false},
    {D3DFMT_X4R4G4B4, 2, 0xF00, 0xF0, 0xF, 0, 0xF000, false},
    {D3DFMT_A2R10G10B10, 4, 0x3FF00000, 0xFFC00, 0x3FF, 0xC0000000, 0, false},
    {D3DFMT_A2B10G10R10, 4, 0x3FF, 0xFFC00, 0x3FF00000, 0xC0000000, 0, false},
    {D3DFMT_A16B16G16R16, 8, 0xFFFF, 0xFFFF0000, 0xFFFF00000000, 0xFFFF000000000000, 0, false},
    {D3DFMT_A8, 1, 0, 0, 0, 0xFF, 0, false},
    {D3DFMT_L8, 1, 0xFF, 0, 0, 0, 0, true},
    {D3DFMT_A8L8, 2, 0xFF, 0, 0, 0xFF00, 0, true},
    {D3DFMT_L16, 2, 0xFFFF, 0, 0, 0, 0, true},
};

const Layout* LayoutOf(D3DFORMAT format) {
  for (const Layout& layout : kLayouts) {
    if (layout.format == format) return &layout;
  }
  return nullptr;
}

// Scales a channel of any width to 8 bits, rounding to nearest by adding half the divisor. A 5-bit
// 16 gives (16 * 255 + 15) / 31 = 132. The 64-bit arithmetic leaves room for 16-bit channels times
// 255.
uint8_t Extract(uint64_t value, uint64_t mask, uint8_t absent) {
  if (mask == 0) return absent;
  const int shift = std::countr_zero(mask);
  const uint64_t top = mask >> shift;
  return uint8_t((((value & mask) >> shift) * 255 + top / 2) / top);
}

// The reverse scaling, also rounded: 132 into 5 bits gives (132 * 31 + 127) / 255 = 16, the value
// Extract started from.
uint64_t Insert(uint8_t channel, uint64_t mask) {
  if (mask == 0) return 0;
  const int shift = std::countr_zero(mask);
  const uint64_t top = mask >> shift;
  return ((uint64_t{channel} * top + 127) / 255) << shift;
}

}  // namespace

uint32_t ConvertiblePixelBytes(D3DFORMAT format) {
  const Layout* layout = LayoutOf(format);
  return layout != nullptr ? layout->bytes : 0;
}

bool FormatKeepsAlpha(D3DFORMAT format) {
  const Layout* layout = LayoutOf(format);
  return layout != nullptr && layout->alpha != 0;
}

void PixelsToBgra(D3DFORMAT format, const uint8_t* pixels, uint32_t count, uint8_t* bgra) {
  const Layout* layout = LayoutOf(format);
  if (layout == nullptr) return;
  if (format == D3DFMT_A8R8G8B8) {
    std::memcpy(bgra, pixels, size_t{count} * 4);
    return;
  }
  for (uint32_t i = 0; i < count; ++i) {
    // Cleared for each pixel because the copy fills only the low bytes for formats narrower than
    // 8.
    uint64_t value = 0;
    std::memcpy(&value, pixels + size_t{i} * layout->bytes, layout->bytes);
    uint8_t* out = bgra + size_t{i} * 4;
    // Red comes first because luminance formats repeat out[2] in green and blue.
    out[2] = Extract(value, layout->red, 0);
    out[1] = layout->luminance ? out[2] : Extract(value, layout->green, 0);
    out[0] = layout->luminance ? out[2] : Extract(value, layout->blue, 0);
    out[3] = Extract(value, layout->alpha, 0xFF);
  }
}

void PixelsFromBgra(D3DFORMAT format, const uint8_t* bgra, uint32_t count, uint8_t* pixels) {
  const Layout* layout = LayoutOf(format);
  if (layout == nullptr) return;
  // The formats of whole bytes in BGRA order, which every picture and save thumbnail uses, are
  // copies; the loop below gives the same bytes, a channel's scaling being 255/255.
  if (format == D3DFMT_A8R8G8B8 || format == D3DFMT_X8R8G8B8) {
    std::memcpy(pixels, bgra, size_t{count} * 4);
    // The copy brought the source alpha into the X byte, so it is overwritten with ones, as the
    // layout's unused mask would do.
    if (format == D3DFMT_X8R8G8B8) {
      for (uint32_t i = 0; i < count; ++i) pixels[size_t{i} * 4 + 3] = 0xFF;
    }
    return;
  }
  if (format == D3DFMT_R8G8B8) {
    for (uint32_t i = 0; i < count; ++i)
      std::memcpy(pixels + size_t{i} * 3, bgra + size_t{i} * 4, 3);
    return;
  }
  for (uint32_t i = 0; i < count; ++i) {
    const uint8_t* in = bgra + size_t{i} * 4;
    // The weights add up to 256, so greys keep their value: white gives (255 * 256 + 128) >> 8 =
    // 255.
    const uint8_t red =
        layout->luminance ? uint8_t((77 * in[2] + 150 * in[1] + 29 * in[0] + 128) >> 8) : in[2];
    // Channels with a zero mask add nothing, so a luminance format stores just the weighted sum in
    // its red mask, plus alpha if it has one.
    const uint64_t value = Insert(red, layout->red) | Insert(in[1], layout->green) |
                           Insert(in[0], layout->blue) | Insert(in[3], layout->alpha) |
                           layout->unused;
    std::memcpy(pixels + size_t{i} * layout->bytes, &value, layout->bytes);
  }
}
