// Small pictures made by the tests: BGRA patterns and the files they encode to.
#pragma once

#include <cstdint>
#include <vector>

#include "platform/d3dx/d3dx_image.h"

// A BGRA picture whose pixel (x, y) is (x * 20, y * 30, 100, alpha).
inline std::vector<uint8_t> Gradient(uint32_t width, uint32_t height, uint8_t alpha = 0xFF) {
  std::vector<uint8_t> bgra(size_t(width) * height * 4);
  for (uint32_t y = 0; y < height; ++y) {
    for (uint32_t x = 0; x < width; ++x) {
      uint8_t* p = bgra.data() + (size_t(y) * width + x) * 4;
      p[0] = uint8_t(x * 20);
      p[1] = uint8_t(y * 30);
      p[2] = 100;
      p[3] = alpha;
    }
  }
  return bgra;
}

inline std::vector<uint8_t> Encoded(D3DXIMAGE_FILEFORMAT format, const std::vector<uint8_t>& bgra,
                                    uint32_t width, uint32_t height, bool alpha) {
  std::vector<uint8_t> file;
  EncodeImageFile(format, bgra.data(), width, height, width * 4, alpha, &file);
  return file;
}

inline D3DCOLOR ArgbOf(const std::vector<uint8_t>& bgra, size_t index) {
  const uint8_t* p = bgra.data() + index * 4;
  return p[0] | (p[1] << 8) | (p[2] << 16) | (D3DCOLOR(p[3]) << 24);
}
