// A thumbnail picture as a save's BMP holds it: 256 x 144 pixels of 24 bits, bottom row first,
// each pixel's 0xRRGGBB given by a function of its index. For the slot screen's tests and bench.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <vector>

namespace slot_screen_test {

template <typename Pixel>
std::vector<uint8_t> ThumbnailPicture(Pixel pixel) {
  constexpr uint32_t kWidth = 256, kHeight = 144, kOffset = 54;
  constexpr uint32_t kPixels = kWidth * kHeight * 3;
  std::vector<uint8_t> bmp(kOffset + kPixels, 0);
  const auto put32 = [&bmp](size_t at, uint32_t value) { std::memcpy(&bmp[at], &value, 4); };
  bmp[0] = 'B';
  bmp[1] = 'M';
  put32(2, kOffset + kPixels);
  put32(10, kOffset);
  put32(14, 40);
  put32(18, kWidth);
  put32(22, kHeight);
  bmp[26] = 1;
  bmp[28] = 24;
  put32(34, kPixels);
  for (size_t i = 0; i < kWidth * kHeight; ++i) {
    const uint32_t rgb = pixel(i);
    uint8_t* at = &bmp[kOffset + 3 * i];
    at[0] = static_cast<uint8_t>(rgb);
    at[1] = static_cast<uint8_t>(rgb >> 8);
    at[2] = static_cast<uint8_t>(rgb >> 16);
  }
  return bmp;
}

}  // namespace slot_screen_test
