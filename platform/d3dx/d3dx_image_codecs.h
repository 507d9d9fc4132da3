// The decoders behind the image file entry points, one per container; each checks the sizes its
// header declares against the image limits and the bytes it holds.
#pragma once

#include <cstddef>
#include <cstdint>
#include <span>

#include "platform/d3dx/d3dx_image.h"
#include "platform/fs/little_endian.h"

bool ReadPngInfo(std::span<const uint8_t> bytes, ImageFileInfo* info);
bool DecodePng(std::span<const uint8_t> bytes, DecodedImage* image);

bool ReadJpegInfo(std::span<const uint8_t> bytes, ImageFileInfo* info);
bool DecodeJpeg(std::span<const uint8_t> bytes, DecodedImage* image);

bool ReadBmpInfo(std::span<const uint8_t> bytes, ImageFileInfo* info);
bool ReadTgaInfo(std::span<const uint8_t> bytes, ImageFileInfo* info);
// BMP and TGA pixels (the header is read by the functions above first).
bool DecodeBmpOrTga(std::span<const uint8_t> bytes, DecodedImage* image);

bool ReadDdsInfo(std::span<const uint8_t> bytes, ImageFileInfo* info);
bool DecodeDds(std::span<const uint8_t> bytes, DecodedImage* image);

// True when width x height is within the image limits.
inline bool ImageSizeAllowed(uint64_t width, uint64_t height) {
  return width > 0 && height > 0 && width <= kMaxImageSide && height <= kMaxImageSide &&
         width * height <= kMaxImagePixels;
}

// The little-endian 32-bit word at byte `at` of a file's header, whose size the caller has checked.
inline uint32_t ImageHeaderWord(std::span<const uint8_t> bytes, size_t at) {
  return LittleEndianWord(bytes.data() + at);
}
