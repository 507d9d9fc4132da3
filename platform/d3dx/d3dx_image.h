// Image files on the processor side: what a file in memory holds (size, stored format, container),
// its pixels decoded to 32-bit BGRA, the colour key, scaling with the texture filters, and encoding.
#pragma once

#include <cstddef>
#include <cstdint>
#include <span>
#include <vector>

#include "platform/d3d9/d3d9_types.h"

// The containers, numbered as the texture library numbers them.
enum D3DXIMAGE_FILEFORMAT : uint32_t {
  D3DXIFF_BMP = 0,
  D3DXIFF_JPG = 1,
  D3DXIFF_TGA = 2,
  D3DXIFF_PNG = 3,
  D3DXIFF_DDS = 4,
  D3DXIFF_PPM = 5,
  D3DXIFF_DIB = 6,
  D3DXIFF_HDR = 7,
  D3DXIFF_PFM = 8,
};

// Filters: the low byte is the kind, the rest are flags that the processor-side paths ignore.
inline constexpr uint32_t D3DX_DEFAULT = 0xFFFFFFFFu;
inline constexpr uint32_t D3DX_DEFAULT_NONPOW2 = 0xFFFFFFFEu;
inline constexpr uint32_t D3DX_FROM_FILE = 0xFFFFFFFDu;
inline constexpr uint32_t D3DX_FILTER_NONE = 1;
inline constexpr uint32_t D3DX_FILTER_POINT = 2;
inline constexpr uint32_t D3DX_FILTER_LINEAR = 3;
inline constexpr uint32_t D3DX_FILTER_TRIANGLE = 4;
inline constexpr uint32_t D3DX_FILTER_BOX = 5;
inline constexpr uint32_t D3DX_FILTER_MIRROR_U = 0x00010000;
inline constexpr uint32_t D3DX_FILTER_MIRROR_V = 0x00020000;
inline constexpr uint32_t D3DX_FILTER_MIRROR = 0x00070000;
inline constexpr uint32_t D3DX_FILTER_DITHER = 0x00080000;

// Images from other players pass through here: no side beyond this and no more pixels than this
// are ever allocated, whatever a header claims.
inline constexpr uint32_t kMaxImageSide = 16384;
inline constexpr uint64_t kMaxImagePixels = 64ull * 1024 * 1024;

struct ImageFileInfo {
  uint32_t width = 0;
  uint32_t height = 0;
  uint32_t mipLevels = 1;             // levels the file stores (only DDS holds more than 1)
  D3DFORMAT format = D3DFMT_UNKNOWN;  // the format the file stores its pixels in
  D3DXIMAGE_FILEFORMAT fileFormat = D3DXIFF_BMP;
};

// Level 0 of an image: width x height pixels, 4 bytes each in B, G, R, A order, rows top-down.
struct DecodedImage {
  ImageFileInfo info;
  std::vector<uint8_t> pixels;

  uint32_t width() const { return info.width; }
  uint32_t height() const { return info.height; }
};

// The container by its first bytes (TGA, which has none, when its header is plausible).
bool DetectImageFileFormat(std::span<const uint8_t> bytes, D3DXIMAGE_FILEFORMAT* format);

// The header facts without decoding the pixels. False for data that is not a supported image.
bool ReadImageFileInfo(std::span<const uint8_t> bytes, ImageFileInfo* info);

// Decodes level 0. False, with the image left empty, for anything malformed or over the limits.
bool DecodeImageFile(std::span<const uint8_t> bytes, DecodedImage* image);

// Pixels exactly equal to the key (as A8R8G8B8) become transparent black; a key of 0 does nothing.
void ApplyColorKey(DecodedImage* image, D3DCOLOR colorKey);

// A new width x height BGRA picture from a BGRA one, with a filter as the texture loaders take it:
// NONE copies the overlap and leaves transparent black beyond the source, POINT picks the nearest
// pixel, the others average the source box each target pixel covers.
std::vector<uint8_t> ScaleImage(const uint8_t* bgra, uint32_t width, uint32_t height,
                                uint32_t pitch, uint32_t targetWidth, uint32_t targetHeight,
                                uint32_t filter);

// Encodes a BGRA picture (rows top-down, `pitch` bytes apart) as a BMP, PNG, JPEG or TGA file.
// With `keepAlpha` false the file stores no alpha. False for another container or a failed write.
bool EncodeImageFile(D3DXIMAGE_FILEFORMAT format, const uint8_t* bgra, uint32_t width,
                     uint32_t height, uint32_t pitch, bool keepAlpha, std::vector<uint8_t>* file);
