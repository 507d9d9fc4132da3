// BMP and TGA files: our own reading of their headers (stored format, and a size the file can hold)
// and their pixels through stb_image, limited to these two containers.
#include <climits>
#include <cstring>

#include "platform/d3dx/d3dx_image_codecs.h"

#define STB_IMAGE_STATIC
#define STB_IMAGE_IMPLEMENTATION
#define STBI_ONLY_BMP
#define STBI_ONLY_TGA
#define STBI_NO_STDIO
#define STBI_NO_FAILURE_STRINGS
// Equal to kMaxImageSide; if that limit is raised, this one has to follow, or the decoder refuses
// files whose headers were accepted.
#define STBI_MAX_DIMENSIONS 16384
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wunused-function"
#pragma GCC diagnostic ignored "-Wsign-compare"
#pragma GCC diagnostic ignored "-Wmissing-field-initializers"
#include <stb_image.h>
#pragma GCC diagnostic pop

namespace {

// Little-endian, without a bounds check: callers make sure two bytes are there.
uint16_t Read16(std::span<const uint8_t> bytes, size_t at) {
  return uint16_t(bytes[at] | (bytes[at + 1] << 8));
}

constexpr uint32_t kBiRgb = 0;
constexpr uint32_t kBiBitfields = 3;
// The last compression a BMP may name (PNG); the pixel decoder reads any value it does not know as
// uncompressed rows.
constexpr uint32_t kBiLastKnown = 5;

// Uncompressed rows must all be there: the bytes decide, not the header.
bool BmpRowsPresent(std::span<const uint8_t> bytes, uint64_t width, uint64_t rows,
                    uint32_t bitCount) {
  // BMP rows are padded to four bytes: 3 pixels of 24 bits are 72 bits, which round up to 12
  // bytes.
  const uint64_t rowBytes = (width * bitCount + 31) / 32 * 4;
  return rowBytes * rows <= bytes.size();
}

// The format reported for the file, not one the pixels are decoded by. Without masks, 16-bit files
// count as X1R5G5B5 and 32-bit files as having no alpha, which makes DecodeBmpOrTga force them
// opaque.
D3DFORMAT BmpFormat(uint32_t bitCount, uint32_t redMask, uint32_t alphaMask) {
  if (bitCount <= 8) return D3DFMT_P8;
  if (bitCount == 16) {
    if (redMask == 0xF800) return D3DFMT_R5G6B5;
    return alphaMask != 0 ? D3DFMT_A1R5G5B5 : D3DFMT_X1R5G5B5;
  }
  if (bitCount == 24) return D3DFMT_R8G8B8;
  return alphaMask != 0 ? D3DFMT_A8R8G8B8 : D3DFMT_X8R8G8B8;
}

bool FormatHasAlpha(D3DFORMAT format) {
  return format == D3DFMT_A8R8G8B8 || format == D3DFMT_A1R5G5B5 || format == D3DFMT_A8L8 ||
         format == D3DFMT_A4R4G4B4;
}

}  // namespace

bool ReadBmpInfo(std::span<const uint8_t> bytes, ImageFileInfo* info) {
  // 26 bytes are the 14-byte file header and the shortest info header of 12.
  if (bytes.size() < 26 || bytes[0] != 'B' || bytes[1] != 'M') return false;
  const uint32_t headerSize = ImageHeaderWord(bytes, 14);
  // The 12-byte header stores its sizes as unsigned 16-bit values and has no compression field or
  // masks, so it is read apart.
  if (headerSize == 12) {
    const uint32_t bitCount = Read16(bytes, 24);
    *info = {Read16(bytes, 18), Read16(bytes, 20), 1, BmpFormat(bitCount, 0, 0), D3DXIFF_BMP};
    return ImageSizeAllowed(info->width, info->height) &&
           BmpRowsPresent(bytes, info->width, info->height, bitCount);
  }
  if (headerSize < 40 || bytes.size() < 54) return false;
  const int32_t width = static_cast<int32_t>(ImageHeaderWord(bytes, 18));
  const int32_t height = static_cast<int32_t>(ImageHeaderWord(bytes, 22));
  const uint32_t bitCount = Read16(bytes, 28);
  const uint32_t compression = ImageHeaderWord(bytes, 30);
  // A negative height marks rows stored top-down and is accepted; its size is taken in 64 bits
  // below. The smallest 32-bit value is refused, having no positive counterpart in an int.
  if (width <= 0 || height == 0 || height == INT32_MIN) return false;
  const uint64_t rows = height < 0 ? uint64_t(-int64_t{height}) : uint64_t(height);
  if (!ImageSizeAllowed(uint64_t(width), rows) || compression > kBiLastKnown) return false;
  // Only uncompressed rows have a length that can be worked out from the header, so run-length and
  // embedded data skip this test.
  if ((compression == kBiRgb || compression == kBiBitfields) &&
      !BmpRowsPresent(bytes, uint64_t(width), rows, bitCount))
    return false;
  // The colour masks lie at bytes 54 to 65, right after the 40-byte header fields. The alpha mask
  // at 66 counts only if the header is long enough to include it.
  const bool masks = compression == kBiBitfields && bytes.size() >= 66;
  const uint32_t redMask = masks ? ImageHeaderWord(bytes, 54) : 0;
  const uint32_t alphaMask =
      masks && headerSize >= 56 && bytes.size() >= 70 ? ImageHeaderWord(bytes, 66) : 0;
  *info = {uint32_t(width), uint32_t(rows), 1, BmpFormat(bitCount, redMask, alphaMask),
           D3DXIFF_BMP};
  return true;
}

// Also decides whether a file without a signature is a TGA at all, so the map type, the size and
// the pairing of image type and depth must all make sense.
bool ReadTgaInfo(std::span<const uint8_t> bytes, ImageFileInfo* info) {
  if (bytes.size() < 18) return false;
  const uint8_t mapType = bytes[1];
  const uint8_t imageType = bytes[2];
  const uint32_t width = Read16(bytes, 12);
  const uint32_t height = Read16(bytes, 14);
  const uint8_t bits = bytes[16];
  if (mapType > 1 || !ImageSizeAllowed(width, height)) return false;
  // Types 9 to 11 are the run-length forms of 1 to 3.
  const bool rle = imageType >= 9;
  D3DFORMAT format = D3DFMT_UNKNOWN;
  // The low three bits drop the run-length bit, so 10 is handled as 2. A type such as 18 would
  // also land on 2, but the test after the switch still sees 18 and refuses it.
  switch (imageType & 7) {
    case 1:
      if (mapType == 1 && bits == 8) format = D3DFMT_P8;
      break;
    case 2:
      if (bits == 15) format = D3DFMT_X1R5G5B5;
      if (bits == 16) format = D3DFMT_A1R5G5B5;
      if (bits == 24) format = D3DFMT_R8G8B8;
      if (bits == 32) format = D3DFMT_A8R8G8B8;
      break;
    case 3:
      if (bits == 8) format = D3DFMT_L8;
      if (bits == 16) format = D3DFMT_A8L8;
      break;
  }
  if (format == D3DFMT_UNKNOWN || (imageType & ~8) > 3) return false;
  // A run packet of a few bytes covers at most 128 pixels; plain pixels are all stored.
  const uint64_t pixels = uint64_t{width} * height;
  // 256 x 256 pixels need at least 512 bytes in runs, but 196608 as plain 24-bit pixels. Depth is
  // rounded up to whole bytes, so 15 bits take two.
  const uint64_t least = rle ? pixels / 128 : pixels * ((bits + 7) / 8);
  if (least > bytes.size()) return false;
  *info = {width, height, 1, format, D3DXIFF_TGA};
  return true;
}

bool DecodeBmpOrTga(std::span<const uint8_t> bytes, DecodedImage* image) {
  ImageFileInfo info;
  const bool bmp = ReadBmpInfo(bytes, &info);
  if (!bmp && !ReadTgaInfo(bytes, &info)) return false;
  // The decoder takes the length as an int.
  if (bytes.size() > INT_MAX) return false;
  int width = 0, height = 0, channels = 0;
  // Asking for 4 channels gives RGBA whatever the file stores, so the copy below can step by four.
  stbi_uc* rgba = stbi_load_from_memory(bytes.data(), static_cast<int>(bytes.size()), &width,
                                        &height, &channels, 4);
  if (rgba == nullptr) return false;
  // The limits were checked on our reading of the header; if the decoder saw another size, the
  // image is refused instead of mixing the two.
  if (uint32_t(width) != info.width || uint32_t(height) != info.height) {
    stbi_image_free(rgba);
    return false;
  }
  const size_t count = size_t(width) * size_t(height);
  image->pixels.resize(count * 4);
  // Formats without alpha get full alpha whatever the decoder returned; palette images keep the
  // decoder's value.
  const bool opaque = !FormatHasAlpha(info.format) && info.format != D3DFMT_P8;
  for (size_t i = 0; i < count; ++i) {
    const uint8_t* in = rgba + i * 4;
    uint8_t* out = image->pixels.data() + i * 4;
    // Red and blue change places, from RGBA to BGRA.
    out[0] = in[2];
    out[1] = in[1];
    out[2] = in[0];
    out[3] = opaque ? 0xFF : in[3];
  }
  stbi_image_free(rgba);
  image->info = info;
  return true;
}
