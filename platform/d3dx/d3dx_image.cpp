// Image files on the processor side: the container by its first bytes, the header facts and level 0
// from the right decoder, the colour key and the scaling the texture loaders apply.
#include "platform/d3dx/d3dx_image.h"

#include <algorithm>
#include <cstring>

#include "platform/d3dx/d3dx_image_codecs.h"

namespace {

// The length is compared first, because std::equal would otherwise read past the end of a file
// shorter than the prefix.
bool StartsWith(std::span<const uint8_t> bytes, std::initializer_list<uint8_t> prefix) {
  return bytes.size() >= prefix.size() && std::equal(prefix.begin(), prefix.end(), bytes.begin());
}

}  // namespace

bool DetectImageFileFormat(std::span<const uint8_t> bytes, D3DXIMAGE_FILEFORMAT* format) {
  if (StartsWith(bytes, {0x89, 'P', 'N', 'G', 0x0D, 0x0A, 0x1A, 0x0A})) {
    *format = D3DXIFF_PNG;
  } else if (StartsWith(bytes, {0xFF, 0xD8, 0xFF})) {
    *format = D3DXIFF_JPG;
  } else if (StartsWith(bytes, {'D', 'D', 'S', ' '})) {
    *format = D3DXIFF_DDS;
  } else if (StartsWith(bytes, {'B', 'M'})) {
    *format = D3DXIFF_BMP;
  } else {
    // TGA has to come last: with no signature to look for, a header that merely looks plausible is
    // accepted, and a file with a known signature must not get that far.
    ImageFileInfo tga;
    // On failure `format` is left unwritten, so callers must test the result first.
    if (!ReadTgaInfo(bytes, &tga)) return false;
    *format = D3DXIFF_TGA;
  }
  return true;
}

bool ReadImageFileInfo(std::span<const uint8_t> bytes, ImageFileInfo* info) {
  D3DXIMAGE_FILEFORMAT format;
  if (!DetectImageFileFormat(bytes, &format)) return false;
  switch (format) {
    case D3DXIFF_PNG: return ReadPngInfo(bytes, info);
    case D3DXIFF_JPG: return ReadJpegInfo(bytes, info);
    case D3DXIFF_DDS: return ReadDdsInfo(bytes, info);
    case D3DXIFF_BMP: return ReadBmpInfo(bytes, info);
    // TGA is the only other value the detection gives.
    default: return ReadTgaInfo(bytes, info);
  }
}

bool DecodeImageFile(std::span<const uint8_t> bytes, DecodedImage* image) {
  *image = DecodedImage{};
  D3DXIMAGE_FILEFORMAT format;
  if (!DetectImageFileFormat(bytes, &format)) return false;
  bool decoded = false;
  switch (format) {
    case D3DXIFF_PNG: decoded = DecodePng(bytes, image); break;
    case D3DXIFF_JPG: decoded = DecodeJpeg(bytes, image); break;
    case D3DXIFF_DDS: decoded = DecodeDds(bytes, image); break;
    default: decoded = DecodeBmpOrTga(bytes, image); break;
  }
  // A decoder may have filled part of the image before it failed; the reset keeps the promise of
  // an empty image.
  if (!decoded) *image = DecodedImage{};
  return decoded;
}

void ApplyColorKey(DecodedImage* image, D3DCOLOR colorKey) {
  if (colorKey == 0) return;
  // The bound is on whole pixels, so a trailing group of fewer than four bytes would be left
  // alone.
  for (size_t at = 0; at + 4 <= image->pixels.size(); at += 4) {
    uint8_t* pixel = image->pixels.data() + at;
    // Bytes B, G, R, A become 0xAARRGGBB. The bytes FF 00 FF FF give 0xFFFF00FF, which a key of
    // opaque magenta matches; the same colour with alpha 80 gives 0x80FF00FF and is kept. The cast
    // on alpha keeps the shift by 24 out of the sign bit of an int.
    const D3DCOLOR argb =
        pixel[0] | (pixel[1] << 8) | (pixel[2] << 16) | (D3DCOLOR(pixel[3]) << 24);
    if (argb == colorKey) std::memset(pixel, 0, 4);
  }
}

namespace {

// Crops or pads from the top left corner. A 4x4 source into a 2x8 target copies two columns of
// four rows; the rest keeps the zeros ScaleImage filled in.
void CopyOverlap(const uint8_t* bgra, uint32_t width, uint32_t height, uint32_t pitch,
                 uint32_t targetWidth, uint32_t targetHeight, uint8_t* out) {
  const uint32_t rows = std::min(height, targetHeight);
  const size_t rowBytes = size_t(std::min(width, targetWidth)) * 4;
  for (uint32_t y = 0; y < rows; ++y) {
    std::memcpy(out + size_t(y) * targetWidth * 4, bgra + size_t(y) * pitch, rowBytes);
  }
}

// Each target row copies the source row nearest its centre, column by column from a table made
// once; a row that repeats the one above it (every enlarged row does) is copied whole.
void PickNearest(const uint8_t* bgra, uint32_t width, uint32_t height, uint32_t pitch,
                 uint32_t targetWidth, uint32_t targetHeight, uint8_t* out) {
  // Byte offsets of the source pixel under each target pixel's centre, (2x + 1) * width / (2 *
  // targetWidth) rounded down. From 2 to 4 columns this picks 0, 0, 1, 1; from 4 to 2 it picks 1,
  // 3. Since 2x + 1 is below 2 * targetWidth, the result stays below width.
  std::vector<size_t> columns(targetWidth);
  for (uint32_t x = 0; x < targetWidth; ++x)
    columns[x] = size_t((uint64_t(x) * 2 + 1) * width / (uint64_t(targetWidth) * 2)) * 4;
  const size_t rowBytes = size_t(targetWidth) * 4;
  // No source row has this number, so the first target row is not copied from a row before the
  // buffer.
  uint32_t previous = UINT32_MAX;
  for (uint32_t y = 0; y < targetHeight; ++y) {
    const uint32_t sy = uint32_t((uint64_t(y) * 2 + 1) * height / (uint64_t(targetHeight) * 2));
    uint8_t* row = out + y * rowBytes;
    if (sy == previous) {
      std::memcpy(row, row - rowBytes, rowBytes);
      continue;
    }
    const uint8_t* source = bgra + size_t(sy) * pitch;
    for (uint32_t x = 0; x < targetWidth; ++x)
      std::memcpy(row + size_t(x) * 4, source + columns[x], 4);
    previous = sy;
  }
}

// The mean of each two-by-two box, as `AverageBoxes` rounds it: the step of every mipmap level
// of an even-sized picture, written for speed since start-up makes the levels of every texture.
void HalveBoxes(const uint8_t* bgra, uint32_t pitch, uint32_t targetWidth, uint32_t targetHeight,
                uint8_t* out) {
  // Holds only for a source exactly twice the target on both sides, which ScaleImage checks; each
  // target row reads two full source rows with no clamping.
  for (uint32_t y = 0; y < targetHeight; ++y) {
    const uint8_t* upper = bgra + size_t(y) * 2 * pitch;
    const uint8_t* lower = upper + pitch;
    uint8_t* pixel = out + size_t(y) * targetWidth * 4;
    for (uint32_t x = 0; x < targetWidth * 4; x += 4) {
      for (uint32_t c = 0; c < 4; ++c) {
        // `x` counts target bytes, so the source offset is twice that: target pixel 1 (x = 4)
        // reads source pixels 2 and 3, at bytes 8 and 12, in both rows. Adding 2 before dividing
        // rounds halves up: 0, 0, 1, 1 gives 4 / 4 = 1.
        const uint32_t at = x * 2 + c;
        pixel[x + c] = uint8_t((upper[at] + upper[at + 4] + lower[at] + lower[at + 4] + 2) / 4);
      }
    }
  }
}

// Each target pixel is the mean of the source pixels of its box (at least one pixel each way).
void AverageBoxes(const uint8_t* bgra, uint32_t width, uint32_t height, uint32_t pitch,
                  uint32_t targetWidth, uint32_t targetHeight, uint8_t* out) {
  for (uint32_t y = 0; y < targetHeight; ++y) {
    // Box edges are rounded down, so neighbouring boxes meet without gap or overlap when
    // shrinking: 5 pixels into 2 give 0-2 and 2-5. The maximum below matters when one side shrinks
    // while the other grows, where a box could otherwise be empty and the division by count would
    // be by zero.
    const uint32_t y0 = uint32_t(uint64_t(y) * height / targetHeight);
    const uint32_t y1 = std::max(y0 + 1, uint32_t(uint64_t(y + 1) * height / targetHeight));
    for (uint32_t x = 0; x < targetWidth; ++x) {
      const uint32_t x0 = uint32_t(uint64_t(x) * width / targetWidth);
      const uint32_t x1 = std::max(x0 + 1, uint32_t(uint64_t(x + 1) * width / targetWidth));
      uint64_t sum[4] = {};
      for (uint32_t sy = y0; sy < y1; ++sy) {
        const uint8_t* row = bgra + size_t(sy) * pitch;
        for (uint32_t sx = x0; sx < x1; ++sx) {
          for (int c = 0; c < 4; ++c) sum[c] += row[size_t(sx) * 4 + c];
        }
      }
      const uint64_t count = uint64_t(y1 - y0) * (x1 - x0);
      uint8_t* pixel = out + (size_t(y) * targetWidth + x) * 4;
      // Adding half the count rounds to the nearest value: 1 and 2 give (3 + 1) / 2 = 2.
      for (int c = 0; c < 4; ++c) pixel[c] = uint8_t((sum[c] + count / 2) / count);
    }
  }
}

}  // namespace

std::vector<uint8_t> ScaleImage(const uint8_t* bgra, uint32_t width, uint32_t height,
                                uint32_t pitch, uint32_t targetWidth, uint32_t targetHeight,
                                uint32_t filter) {
  // The zero fill is what shows as transparent black wherever CopyOverlap has no source.
  std::vector<uint8_t> out(size_t(targetWidth) * targetHeight * 4, 0);
  if (width == 0 || height == 0 || out.empty()) return out;
  // The D3DX_DEFAULT values have 0xFF or 0xFE in the low byte, match neither named kind, and so
  // take the averaging paths when the picture shrinks.
  const uint32_t kind = filter & 0xFF;
  if (kind == D3DX_FILTER_NONE) {
    CopyOverlap(bgra, width, height, pitch, targetWidth, targetHeight, out.data());
  } else if (kind == D3DX_FILTER_POINT || (targetWidth >= width && targetHeight >= height)) {
    // Also serves any filter but NONE when neither side shrinks; at equal size the centre formula
    // gives back each pixel's own position, a plain copy.
    PickNearest(bgra, width, height, pitch, targetWidth, targetHeight, out.data());
  } else if (width == targetWidth * 2 && height == targetHeight * 2) {
    // Gives the same bytes as AverageBoxes would for this size, only faster.
    HalveBoxes(bgra, pitch, targetWidth, targetHeight, out.data());
  } else {
    AverageBoxes(bgra, width, height, pitch, targetWidth, targetHeight, out.data());
  }
  return out;
}
