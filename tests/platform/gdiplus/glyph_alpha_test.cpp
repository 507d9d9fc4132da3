// Glyph coverage in the alpha levels and texels of the font texture formats.
#include "platform/gdiplus/glyph_alpha.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <vector>

namespace {

using namespace Gdiplus;

// Checks the path from 8-bit glyph coverage to texels at three scales: one value, a rectangle of a
// bitmap, and a glyph raster placed in a block of texels. The tests lean on each other in that
// order. Once single values and rectangles are pinned to known numbers, a bitmap drawn with
// DrawString and converted with WriteGlyphTexels serves as the reference that WriteGlyphBlock has
// to match byte for byte. No state is shared, so each test builds its own font and bitmap.
TEST(GlyphTexel, KeepsTheTopBitsOfTheCoverageAsWhiteWithAlpha) {
  struct Case {
    uint8_t coverage;
    D3DFORMAT format;
    uint32_t texel;
  } const cases[] = {
      {0, D3DFMT_A4R4G4B4, 0},
      {15, D3DFMT_A4R4G4B4, 0},  // below one level: nothing, not white
      {16, D3DFMT_A4R4G4B4, 0x1FFF},
      {0x80, D3DFMT_A4R4G4B4, 0x8FFF},
      {255, D3DFMT_A4R4G4B4, 0xFFFF},
      {127, D3DFMT_A1R5G5B5, 0},
      {128, D3DFMT_A1R5G5B5, 0xFFFF},
      {0, D3DFMT_A8R8G8B8, 0},
      {1, D3DFMT_A8R8G8B8, 0x01FFFFFF},
      {200, D3DFMT_A8R8G8B8, 0xC8FFFFFF},
      {255, D3DFMT_X8R8G8B8, 0},  // holds no alpha: no glyphs
  };
  for (const Case& c : cases)
    EXPECT_EQ(GlyphTexel(c.coverage, c.format), c.texel)
        << int(c.coverage) << " format " << c.format;
}

// Uses a real antialiased glyph so that many coverage values pass through the quantizer, not just
// hand-picked ones.
TEST(QuantizeGlyphAlpha, RenderedGlyphsTakeOnlyTheFormatsLevels) {
  LOGFONTA key{};
  key.lfHeight = 24;
  std::strcpy(key.lfFaceName, "\x82\x6C\x82\x72 \x96\xBE\x92\xA9");  // ＭＳ 明朝
  const Font font(key);
  Bitmap bitmap(32, 32);
  Graphics graphics(&bitmap);
  graphics.SetTextRenderingHint(TextRenderingHintAntiAlias);
  const SolidBrush white(Color(Color::White));
  // The text's left margin is a sixth of the height, 24 / 6 = 4, so starting at -4 puts the
  // glyph's cell at column 0.
  ASSERT_EQ(graphics.DrawString("\x8E\x9A", -1, &font, PointF{-4, 0}, &white), Ok);  // 字

  for (const D3DFORMAT format : {D3DFMT_A4R4G4B4, D3DFMT_A1R5G5B5, D3DFMT_A8R8G8B8}) {
    const int bits = GlyphAlphaBits(format);
    // Levels are spread evenly over 0 to 255: 4 bits give 255 / 15 = 17, 1 bit gives 255 and 8
    // bits give 1.
    const int step = 255 / ((1 << bits) - 1);
    bool inked = false;
    for (int i = 0; i < 32 * 32; ++i) {
      const uint8_t level = QuantizeGlyphAlpha(bitmap.Alpha()[i], format);
      ASSERT_EQ(level % step, 0) << "format " << format;
      ASSERT_LE(std::abs(bitmap.Alpha()[i] - level), step) << "within one level of the coverage";
      inked |= level != 0;
    }
    // A blank bitmap would pass both checks in the loop, so some level has to be above zero.
    EXPECT_TRUE(inked) << "format " << format;
  }
}

TEST(WriteGlyphTexels, WritesARectangleAndRefusesOneOutsideTheBitmap) {
  Bitmap bitmap(4, 4);
  bitmap.Alpha()[1 * 4 + 2] = 0xF0;  // (2, 1)
  // The non-zero fill shows that empty pixels are written as 0 and not just skipped.
  uint16_t texels[2 * 2] = {0xAAAA, 0xAAAA, 0xAAAA, 0xAAAA};
  ASSERT_TRUE(
      WriteGlyphTexels(bitmap, 1, 1, 2, 2, reinterpret_cast<uint8_t*>(texels), 4, D3DFMT_A4R4G4B4));
  EXPECT_EQ(texels[0], 0);
  // The rectangle starts at (1, 1), so bitmap pixel (2, 1) lands in its first row, second column.
  // 0xF0 keeps its top four bits, 15, giving 0xFFFF.
  EXPECT_EQ(texels[1], 0xFFFF);
  EXPECT_EQ(texels[2], 0);
  EXPECT_EQ(texels[3], 0);

  uint8_t spare[64] = {};
  // Columns 3 and 4 are asked for, but the bitmap ends at column 3.
  EXPECT_FALSE(WriteGlyphTexels(bitmap, 3, 0, 2, 1, spare, 16, D3DFMT_A8R8G8B8));
  EXPECT_FALSE(WriteGlyphTexels(bitmap, 0, 0, 4, 1, spare, 8, D3DFMT_A8R8G8B8))
      << "pitch shorter than a row";
  EXPECT_FALSE(WriteGlyphTexels(bitmap, 0, 0, 1, 1, spare, 4, D3DFMT_X8R8G8B8));
}

// A glyph written straight into a block of texels must give exactly the texels of the same glyph
// drawn in white on a cleared bitmap of the block's size, also where the block cuts the glyph off.
TEST(WriteGlyphBlock, MatchesTheGlyphDrawnOnABitmap) {
  LOGFONTA key{};
  key.lfHeight = 24;
  std::strcpy(key.lfFaceName, "\x82\x6C\x82\x72 \x96\xBE\x92\xA9");  // ＭＳ 明朝
  const Font font(key);
  ASSERT_EQ(font.GetLastStatus(), Ok);
  struct Case {
    bool oneBit;
    D3DFORMAT format;
    int penX, width, height;
  } const cases[] = {
      {false, D3DFMT_A4R4G4B4, 0, 24, 26},
      {true, D3DFMT_A4R4G4B4, 0, 24, 26},
      {false, D3DFMT_A8R8G8B8, 0, 24, 26},
      {false, D3DFMT_A1R5G5B5, 0, 24, 26},
      {false, D3DFMT_A4R4G4B4, -5, 12, 14},
      {true, D3DFMT_A8R8G8B8, 7, 16, 30},  // cut off on each side
  };
  for (const Case& c : cases) {
    Bitmap bitmap(c.width, c.height);
    Graphics graphics(&bitmap);
    graphics.SetTextRenderingHint(c.oneBit ? TextRenderingHintSingleBitPerPixelGridFit
                                           : TextRenderingHintAntiAlias);
    const SolidBrush white(Color(Color::White));
    ASSERT_EQ(graphics.DrawString("\x8E\x9A", -1, &font, PointF{c.penX - 4.0f, 0}, &white),
              Ok);  // 字
    // Six spare bytes end each row, so 24 two-byte texels give a pitch of 54. They hold 0xAA in
    // both buffers, and comparing whole buffers also catches a write into the padding.
    const int texelBytes = c.format == D3DFMT_A8R8G8B8 ? 4 : 2, pitch = c.width * texelBytes + 6;
    std::vector<uint8_t> expected(static_cast<size_t>(pitch) * c.height, 0xAA), written = expected;
    ASSERT_TRUE(
        WriteGlyphTexels(bitmap, 0, 0, c.width, c.height, expected.data(), pitch, c.format));

    GlyphRaster glyph;
    ASSERT_TRUE(font.LoadGlyph(U'\u5B57', c.oneBit, true, &glyph));
    // DrawString takes the top of the line, while this call takes the baseline, which lies
    // Ascent() rows below it.
    ASSERT_TRUE(WriteGlyphBlock(glyph, c.penX, font.Ascent(), c.width, c.height, written.data(),
                                pitch, c.format));
    EXPECT_EQ(written, expected) << "one bit " << c.oneBit << " format " << c.format << " pen "
                                 << c.penX;
  }
  GlyphRaster none;
  uint8_t spare[64] = {};
  EXPECT_FALSE(WriteGlyphBlock(none, 0, 0, 2, 2, spare, 16, D3DFMT_X8R8G8B8));
  EXPECT_FALSE(WriteGlyphBlock(none, 0, 0, 4, 1, spare, 8, D3DFMT_A8R8G8B8))
      << "pitch shorter than a row";
}

}  // namespace
