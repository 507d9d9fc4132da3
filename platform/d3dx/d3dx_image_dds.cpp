// DDS files, our own reader: the header, level 0 of a plain 2D texture in a masked RGB, luminance or
// alpha layout, or in the DXT1 to DXT5 blocks, every size checked against the bytes held.
#include <algorithm>
#include <array>
#include <bit>

#include "platform/d3dx/d3dx_image_codecs.h"

namespace {

constexpr size_t kHeaderEnd = 128;  // "DDS " then the 124-byte header
constexpr uint32_t kFlagAlphaPixels = 0x1;
constexpr uint32_t kFlagAlpha = 0x2;
constexpr uint32_t kFlagFourCc = 0x4;
constexpr uint32_t kFlagRgb = 0x40;
constexpr uint32_t kFlagLuminance = 0x20000;
constexpr uint32_t kCaps2CubeMap = 0x200;
constexpr uint32_t kCaps2Volume = 0x200000;

// The header fields the decoders need, filled by ReadLayout alone, which checks them before any
// pixel is read.
struct DdsLayout {
  uint32_t width, height, mipLevels;
  uint32_t flags, fourCc, bitCount;
  std::array<uint32_t, 4> masks;  // red, green, blue, alpha
};

struct MaskedFormat {
  D3DFORMAT format;
  uint32_t bits;
  std::array<uint32_t, 4> masks;
};

// An entry matches only when the bit count and all four masks agree. Masks apply to the pixel read
// as a little-endian number, and luminance sits in the red mask.
constexpr MaskedFormat kMaskedFormats[] = {
    {D3DFMT_A8R8G8B8, 32, {0xFF0000, 0xFF00, 0xFF, 0xFF000000}},
    {D3DFMT_X8R8G8B8, 32, {0xFF0000, 0xFF00, 0xFF, 0}},
    {D3DFMT_A8B8G8R8, 32, {0xFF, 0xFF00, 0xFF0000, 0xFF000000}},
    {D3DFMT_X8B8G8R8, 32, {0xFF, 0xFF00, 0xFF0000, 0}},
    {D3DFMT_R8G8B8, 24, {0xFF0000, 0xFF00, 0xFF, 0}},
    {D3DFMT_R5G6B5, 16, {0xF800, 0x7E0, 0x1F, 0}},
    {D3DFMT_A1R5G5B5, 16, {0x7C00, 0x3E0, 0x1F, 0x8000}},
    {D3DFMT_X1R5G5B5, 16, {0x7C00, 0x3E0, 0x1F, 0}},
    {D3DFMT_A4R4G4B4, 16, {0xF00, 0xF0, 0xF, 0xF000}},
    {D3DFMT_X4R4G4B4, 16, {0xF00, 0xF0, 0xF, 0}},
    {D3DFMT_A8L8, 16, {0xFF, 0, 0, 0xFF00}},
    {D3DFMT_L8, 8, {0xFF, 0, 0, 0}},
    {D3DFMT_A8, 8, {0, 0, 0, 0xFF}},
};

bool IsDxt(uint32_t fourCc) {
  return fourCc == D3DFMT_DXT1 || fourCc == D3DFMT_DXT2 || fourCc == D3DFMT_DXT3 ||
         fourCc == D3DFMT_DXT4 || fourCc == D3DFMT_DXT5;
}

D3DFORMAT FormatOf(const DdsLayout& layout) {
  // D3DFORMAT numbers the DXT formats by their four-character codes, hence the cast. Any other
  // code is refused, so DecodeDxt meets only the five it knows.
  if (layout.flags & kFlagFourCc)
    return IsDxt(layout.fourCc) ? D3DFORMAT(layout.fourCc) : D3DFMT_UNKNOWN;
  // Whole bytes, four at most: DecodeMasked relies on this to gather a pixel into 32 bits.
  if (layout.bitCount != 8 && layout.bitCount != 16 && layout.bitCount != 24 &&
      layout.bitCount != 32) {
    return D3DFMT_UNKNOWN;
  }
  std::array<uint32_t, 4> masks = layout.masks;
  // An alpha mask without an alpha flag is ignored, so A8R8G8B8 masks with no flag are reported as
  // X8R8G8B8. DecodeMasked treats the flag the same way.
  if (!(layout.flags & (kFlagAlphaPixels | kFlagAlpha))) masks[3] = 0;
  for (const MaskedFormat& known : kMaskedFormats) {
    if (known.bits == layout.bitCount && known.masks == masks) return known.format;
  }
  // Other masks are still read; the nearest plain format stands for them.
  if (!(layout.flags & (kFlagRgb | kFlagLuminance | kFlagAlpha))) return D3DFMT_UNKNOWN;
  // Only the reported format is approximate, for example for 10-bit channels; the pixels are still
  // decoded by the file's own masks.
  return masks[3] != 0 ? D3DFMT_A8R8G8B8 : D3DFMT_X8R8G8B8;
}

uint64_t Level0Bytes(const DdsLayout& layout) {
  if (layout.flags & kFlagFourCc) {
    // Blocks cover 4x4 pixels and partial ones are stored whole: 5x5 pixels take 2x2 blocks, 32
    // bytes in DXT1 and 64 in the others.
    const uint64_t blocks = uint64_t((layout.width + 3) / 4) * ((layout.height + 3) / 4);
    return blocks * (layout.fourCc == D3DFMT_DXT1 ? 8 : 16);
  }
  // Rows follow each other without padding, as DecodeMasked walks them; the two must agree for the
  // size check to cover its reads.
  return (uint64_t(layout.width) * layout.bitCount + 7) / 8 * layout.height;
}

// Shared by ReadDdsInfo and DecodeDds, so both accept the same files. The decoders index the data
// without checks of their own and depend on the tests here. The header stores height before width,
// hence the offsets 16 and then 12.
bool ReadLayout(std::span<const uint8_t> bytes, DdsLayout* layout, ImageFileInfo* info) {
  if (bytes.size() < kHeaderEnd || ImageHeaderWord(bytes, 0) != MAKEFOURCC('D', 'D', 'S', ' '))
    return false;
  if (ImageHeaderWord(bytes, 4) != 124 || ImageHeaderWord(bytes, 76) != 32) return false;
  if (ImageHeaderWord(bytes, 112) & (kCaps2CubeMap | kCaps2Volume))
    return false;  // plain 2D textures only
  *layout = {ImageHeaderWord(bytes, 16),
             ImageHeaderWord(bytes, 12),
             std::max(1u, ImageHeaderWord(bytes, 28)),
             ImageHeaderWord(bytes, 80),
             ImageHeaderWord(bytes, 84),
             ImageHeaderWord(bytes, 88),
             {ImageHeaderWord(bytes, 92), ImageHeaderWord(bytes, 96), ImageHeaderWord(bytes, 100),
              ImageHeaderWord(bytes, 104)}};
  if (!ImageSizeAllowed(layout->width, layout->height)) return false;
  const D3DFORMAT format = FormatOf(*layout);
  if (format == D3DFMT_UNKNOWN) return false;
  // The subtraction cannot wrap, because a file shorter than the header was refused above. Only
  // level 0 has to be present; the lower levels are not checked.
  if (Level0Bytes(*layout) > bytes.size() - kHeaderEnd) return false;
  // The longest possible chain: a side of 256 gives 9 levels, 256 down to 1, so a header claiming
  // 20 is reported as 9. A claimed 0 was already raised to 1.
  const uint32_t fullChain = std::bit_width(std::max(layout->width, layout->height));
  *info = {layout->width, layout->height, std::min(layout->mipLevels, fullChain), format,
           D3DXIFF_DDS};
  return true;
}

// Scales a masked field to 0-255, rounding to nearest. With mask 0x7C00 a field of 16 out of 31
// gives (4080 + 15) / 31 = 132. The product is taken in 64 bits because a mask may be up to 32
// bits wide.
uint8_t Channel(uint32_t value, uint32_t mask, uint8_t absent) {
  // Must come first: a zero mask has 32 trailing zeros, and shifting by 32 is undefined.
  if (mask == 0) return absent;
  const uint32_t field = (value & mask) >> std::countr_zero(mask);
  const uint32_t top = mask >> std::countr_zero(mask);
  return uint8_t((uint64_t{field} * 255 + top / 2) / top);
}

void DecodeMasked(std::span<const uint8_t> data, const DdsLayout& layout, uint8_t* out) {
  const uint32_t pixelBytes = layout.bitCount / 8;
  const bool luminance = (layout.flags & kFlagLuminance) != 0;
  const bool alpha = (layout.flags & (kFlagAlphaPixels | kFlagAlpha)) != 0;
  const size_t pitch = size_t(layout.width) * pixelBytes;
  for (uint32_t y = 0; y < layout.height; ++y) {
    for (uint32_t x = 0; x < layout.width; ++x) {
      uint32_t value = 0;
      const size_t at = y * pitch + size_t(x) * pixelBytes;
      // Gathers the pixel little-endian, so bytes 34 12 give 0x1234, the form the masks expect.
      for (uint32_t b = 0; b < pixelBytes; ++b) value |= uint32_t(data[at + b]) << (8 * b);
      const uint8_t red = Channel(value, layout.masks[0], 0);
      uint8_t* pixel = out + (size_t(y) * layout.width + x) * 4;
      pixel[2] = red;
      // Luminance files hold their one value under the red mask, so it is repeated in green and
      // blue.
      pixel[1] = luminance ? red : Channel(value, layout.masks[1], 0);
      pixel[0] = luminance ? red : Channel(value, layout.masks[2], 0);
      // Opaque both when no alpha flag is set and when the flag comes with an empty mask.
      pixel[3] = alpha ? Channel(value, layout.masks[3], 0xFF) : 0xFF;
    }
  }
}

// The four colours of a DXT colour block, as B, G, R, A.
void BlockPalette(const uint8_t* block, bool allowTransparent,
                  std::array<std::array<uint8_t, 4>, 4>* colours) {
  // The two end colours are 16-bit numbers of 5, 6 and 5 bits, red on top. They are kept in that
  // form because their order, compared as plain numbers, selects the mode of the block.
  const uint32_t c0 = block[0] | (block[1] << 8);
  const uint32_t c1 = block[2] | (block[3] << 8);
  auto expand = [](uint32_t c, std::array<uint8_t, 4>* out) {
    *out = {uint8_t(((c & 0x1F) * 255 + 15) / 31), uint8_t((((c >> 5) & 0x3F) * 255 + 31) / 63),
            uint8_t(((c >> 11) * 255 + 15) / 31), 0xFF};
  };
  expand(c0, &(*colours)[0]);
  expand(c1, &(*colours)[1]);
  const auto& a = (*colours)[0];
  const auto& b = (*colours)[1];
  for (int i = 0; i < 3; ++i) {
    // With the first number larger, or outside DXT1, the two middle colours lie at thirds: ends 0
    // and 255 give 85 and 170. Otherwise the third colour is the midpoint, 127, and the fourth is
    // transparent black.
    if (c0 > c1 || !allowTransparent) {
      (*colours)[2][i] = uint8_t((2 * a[i] + b[i]) / 3);
      (*colours)[3][i] = uint8_t((a[i] + 2 * b[i]) / 3);
    } else {
      (*colours)[2][i] = uint8_t((a[i] + b[i]) / 2);
      (*colours)[3][i] = 0;
    }
  }
  (*colours)[2][3] = 0xFF;
  (*colours)[3][3] = (c0 > c1 || !allowTransparent) ? 0xFF : 0;
}

// The 16 alpha values of a DXT3 (explicit) or DXT5 (interpolated) alpha block.
std::array<uint8_t, 16> BlockAlpha(const uint8_t* block, bool interpolated) {
  std::array<uint8_t, 16> alpha{};
  if (!interpolated) {
    // Two pixels per byte, the even one in the low half. Multiplying by 17 spreads 0-15 over 0-255
    // exactly: 8 becomes 136 and 15 becomes 255.
    for (int i = 0; i < 16; ++i) alpha[i] = uint8_t(((block[i / 2] >> (4 * (i & 1))) & 0xF) * 17);
    return alpha;
  }
  std::array<uint32_t, 8> levels{block[0], block[1]};
  for (uint32_t i = 2; i < 8; ++i) {
    // The order of the two end values picks the mode. 255 then 0 gives six steps between them,
    // from 218 down to 36; 0 then 255 gives four, 51 to 204, and the last two levels are fixed at
    // 0 and 255.
    levels[i] = block[0] > block[1]
                    ? ((8 - i) * block[0] + (i - 1) * block[1]) / 7
                    : (i < 6 ? ((6 - i) * block[0] + (i - 1) * block[1]) / 5 : (i == 6 ? 0 : 255));
  }
  // Sixteen 3-bit indices fill six bytes and cross byte borders: pixel 5 uses bits 15 to 17.
  // Joining the bytes into one number first avoids splitting cases.
  uint64_t bits = 0;
  for (int i = 0; i < 6; ++i) bits |= uint64_t(block[2 + i]) << (8 * i);
  for (int i = 0; i < 16; ++i) alpha[i] = uint8_t(levels[(bits >> (3 * i)) & 7]);
  return alpha;
}

void DecodeDxt(std::span<const uint8_t> data, const DdsLayout& layout, uint8_t* out) {
  const bool dxt1 = layout.fourCc == D3DFMT_DXT1;
  const size_t blockBytes = dxt1 ? 8 : 16;
  const uint32_t across = (layout.width + 3) / 4;
  const uint32_t down = (layout.height + 3) / 4;
  for (uint32_t by = 0; by < down; ++by) {
    for (uint32_t bx = 0; bx < across; ++bx) {
      const uint8_t* block = data.data() + (size_t(by) * across + bx) * blockBytes;
      std::array<uint8_t, 16> alpha{};
      alpha.fill(0xFF);
      // DXT2 and DXT3 share the explicit alpha block, DXT4 and DXT5 the interpolated one; DXT1 has
      // none and keeps its alpha in the palette.
      if (!dxt1)
        alpha = BlockAlpha(block, layout.fourCc != D3DFMT_DXT2 && layout.fourCc != D3DFMT_DXT3);
      // Outside DXT1 the first eight bytes of a block are alpha and the colours follow.
      const uint8_t* colourBlock = dxt1 ? block : block + 8;
      std::array<std::array<uint8_t, 4>, 4> colours;
      BlockPalette(colourBlock, dxt1, &colours);
      // Two bits per pixel, the top left pixel in the lowest bits, going along each row of four.
      const uint32_t indices = ImageHeaderWord(std::span<const uint8_t>(colourBlock, 8), 4);
      for (uint32_t i = 0; i < 16; ++i) {
        const uint32_t x = bx * 4 + i % 4;
        const uint32_t y = by * 4 + i / 4;
        // Blocks at the right and bottom edges reach past the picture. In a picture 5 pixels wide
        // the second block has three columns outside, and writing them would spill into the next
        // row or past the buffer.
        if (x >= layout.width || y >= layout.height) continue;
        uint8_t* pixel = out + (size_t(y) * layout.width + x) * 4;
        const auto& colour = colours[(indices >> (2 * i)) & 3];
        pixel[0] = colour[0];
        pixel[1] = colour[1];
        pixel[2] = colour[2];
        pixel[3] = dxt1 ? colour[3] : alpha[i];
      }
    }
  }
}

}  // namespace

bool ReadDdsInfo(std::span<const uint8_t> bytes, ImageFileInfo* info) {
  DdsLayout layout;
  return ReadLayout(bytes, &layout, info);
}

bool DecodeDds(std::span<const uint8_t> bytes, DecodedImage* image) {
  DdsLayout layout;
  ImageFileInfo info;
  if (!ReadLayout(bytes, &layout, &info)) return false;
  // Sized from dimensions ReadLayout has already held to the image limits, so a false header
  // cannot ask for more.
  image->pixels.assign(size_t(info.width) * info.height * 4, 0);
  const std::span<const uint8_t> data = bytes.subspan(kHeaderEnd);
  // The same flag steers FormatOf and Level0Bytes, so the decoder chosen here is the one whose
  // data size was checked.
  if (layout.flags & kFlagFourCc) {
    DecodeDxt(data, layout, image->pixels.data());
  } else {
    DecodeMasked(data, layout, image->pixels.data());
  }
  image->info = info;
  return true;
}
