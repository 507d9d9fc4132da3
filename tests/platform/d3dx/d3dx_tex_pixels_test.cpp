// Conversions between BGRA pictures and the texture formats of whole bytes: the byte layouts a
// texture upload sees, and the way back.
#include "platform/d3dx/d3dx_tex_pixels.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

TEST(TexturePixels, WholeByteFormatsKeepTheirChannelsAndFillTheUnusedByte) {
  // Two pixels, blue, green, red, alpha each.
  const std::vector<uint8_t> bgra{0x10, 0x20, 0x30, 0x40, 0xA0, 0xB0, 0xC0, 0x00};
  struct Case {
    D3DFORMAT format;
    std::vector<uint8_t> pixels;
    std::vector<uint8_t> back;
  };
  const Case cases[] = {
      {D3DFMT_A8R8G8B8, bgra, bgra},
      {D3DFMT_X8R8G8B8,
       {0x10, 0x20, 0x30, 0xFF, 0xA0, 0xB0, 0xC0, 0xFF},
       {0x10, 0x20, 0x30, 0xFF, 0xA0, 0xB0, 0xC0, 0xFF}},
      {D3DFMT_R8G8B8,
       {0x10, 0x20, 0x30, 0xA0, 0xB0, 0xC0},
       {0x10, 0x20, 0x30, 0xFF, 0xA0, 0xB0, 0xC0, 0xFF}},
  };
  for (const Case& c : cases) {
    std::vector<uint8_t> pixels(c.pixels.size() + 1, 0x5A);
    PixelsFromBgra(c.format, bgra.data(), 2, pixels.data());
    EXPECT_EQ(std::vector<uint8_t>(pixels.begin(), pixels.end() - 1), c.pixels)
        << "format " << c.format;
    EXPECT_EQ(pixels.back(), 0x5A) << "nothing written past the row, format " << c.format;
    std::vector<uint8_t> back(8);
    PixelsToBgra(c.format, c.pixels.data(), 2, back.data());
    EXPECT_EQ(back, c.back) << "format " << c.format;
  }
}

}  // namespace
