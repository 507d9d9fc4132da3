// Glyph fonts on the headless device: a line of ASCII and kanji with colour markup drawn where its
// extent says; letters of the atlas and of the cells within their measured width; a proportional
// face's letters, narrow or wide, drawn alike from their pens; markup on and off, escapes and
// clipping; the extent rules; fonts shared by key; the cell cache reusing its oldest cell, also
// within one text; new glyphs of a line rendered together; fonts whose cells cannot fit; the
// status names.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "graphic_device_fixture.h"
#include "media/device/d3d_texture.h"
#include "media/device/resource_generation.h"
#include "media/fonts/d3d_font.h"
#include "media/fonts/fonts.h"
#include "platform/gdiplus/font.h"
#include "platform/gdiplus/graphics.h"
#include "platform/text/cp932.h"

namespace {

using graphic_test::GraphicDevice;

std::string Sjis(const char* utf8) { return Utf8ToCp932(utf8); }

LOGFONTA Gothic(int32_t height, uint8_t quality = ANTIALIASED_QUALITY) {
  LOGFONTA font{};
  font.lfHeight = height;
  font.lfWeight = FW_NORMAL;
  font.lfCharSet = SHIFTJIS_CHARSET;
  font.lfQuality = quality;
  std::snprintf(font.lfFaceName, sizeof(font.lfFaceName), "%s", Sjis("ＭＳ ゴシック").c_str());
  return font;
}

class Fonts : public GraphicDevice {
 protected:
  void SetUp() override {
    width_ = 256;
    height_ = 64;
    GraphicDevice::SetUp();
    if (device_ != nullptr)
      device_->GetDeviceCaps(&TheD3DApplication->caps);  // the atlas size limit
  }
  void TearDown() override {
    D3D_ReleaseAllFonts();
    GraphicDevice::TearDown();
  }

  std::vector<D3DCOLOR> DrawOnBlack(D3DFont* font, const std::string& text, int x, int y,
                                    bool markup) {
    device_->Clear(0, nullptr, D3DCLEAR_TARGET, 0xFF000000, 1.0f, 0);
    device_->BeginScene();
    device_->SetRenderState(D3DRS_ALPHABLENDENABLE, TRUE);
    device_->SetRenderState(D3DRS_SRCBLEND, D3DBLEND_SRCALPHA);
    device_->SetRenderState(D3DRS_DESTBLEND, D3DBLEND_INVSRCALPHA);
    device_->SetTextureStageState(0, D3DTSS_ALPHAOP,
                                  D3DTOP_MODULATE);  // the text colour's alpha counts
    EXPECT_EQ(font->Draw(text.c_str(), x, y, markup), S_OK);
    device_->EndScene();
    return ReadBackBuffer();
  }

  // The box around every lit pixel, with the lit pixels that are mostly red or mostly white.
  struct Ink {
    int left = 1 << 30, top = 1 << 30, right = -1, bottom = -1;
    int red = 0, white = 0;
  };
  Ink InkOf(const std::vector<D3DCOLOR>& pixels, int fromX = 0, int toX = 1 << 30) {
    Ink ink;
    for (int y = 0; y < static_cast<int>(height_); ++y) {
      for (int x = fromX; x < std::min<int>(toX, width_); ++x) {
        const D3DCOLOR c = pixels[y * width_ + x];
        const int r = (c >> 16) & 0xFF, g = (c >> 8) & 0xFF, b = c & 0xFF;
        if (r + g + b < 96) continue;
        ink.left = std::min(ink.left, x);
        ink.top = std::min(ink.top, y);
        ink.right = std::max(ink.right, x + 1);
        ink.bottom = std::max(ink.bottom, y + 1);
        if (r > 96 && g < 32 && b < 32) ++ink.red;
        if (r > 96 && g > 96 && b > 96) ++ink.white;
      }
    }
    return ink;
  }
};

TEST_F(Fonts, MixedLineWithColourMarkupLiesInsideItsExtent) {
  D3DFont* font = nullptr;
  ASSERT_EQ(D3D_CreateFont(&font, Gothic(24), 512, 0), S_OK);
  ASSERT_NE(font->atlas, nullptr);
  ASSERT_NE(font->cells, nullptr);
  const std::string text = "AB[FF0000]" + Sjis("漢字") + "[]cd";
  int32_t w = 0, h = 0;
  font->GetTextExtent(text.c_str(), &w, &h);
  EXPECT_EQ(w, static_cast<int32_t>(font->cellWidth) * 4);  // 4 half cells and 2 whole ones
  EXPECT_EQ(h, font->glyphs[0].bottom - font->glyphs[0].top);

  const auto pixels = DrawOnBlack(font, text, 10, 8, true);
  const Ink all = InkOf(pixels);
  ASSERT_GT(all.right, 0);
  EXPECT_GE(all.left, 10);
  EXPECT_GE(all.top, 8);
  EXPECT_LE(all.right, 10 + w);
  EXPECT_LE(all.bottom, 8 + h);
  EXPECT_GT(all.right,
            10 + w - static_cast<int>(font->cellWidth));  // the last letters reach the end
  // The kanji are red, the letters around them white.
  const int kanjiFrom = 10 + static_cast<int>(font->cellWidth);
  const Ink kanji = InkOf(pixels, kanjiFrom, kanjiFrom + 2 * static_cast<int>(font->cellWidth));
  EXPECT_GT(kanji.red, 20);
  EXPECT_EQ(kanji.white, 0);
  EXPECT_GT(InkOf(pixels, 0, kanjiFrom).white, 10);
  EXPECT_EQ(InkOf(pixels, 0, kanjiFrom).red, 0);
}

// Letters set against a right edge by their measured width end at that edge, whether their glyphs
// come from the atlas or from the cells, and start where the pen stands: a list's last column of
// numbers keeps its last digit.
TEST_F(Fonts, LettersDrawWithinTheirMeasuredWidth) {
  const char* const text = "ATK+12";
  constexpr int kRight = 200;
  struct Case {
    LOGFONTA key;
    uint32_t options;
  };
  std::vector<Case> cases;
  for (const int32_t height : {14, 18, 24, 32}) {
    for (const uint8_t quality : {ANTIALIASED_QUALITY, NONANTIALIASED_QUALITY}) {
      cases.push_back({Gothic(height, quality), 0});
      cases.push_back({Gothic(height, quality), kFontNoAtlas});
    }
    LOGFONTA ansi{};
    ansi.lfHeight = height;
    ansi.lfWeight = FW_NORMAL;
    ansi.lfCharSet = ANSI_CHARSET;
    std::snprintf(ansi.lfFaceName, sizeof(ansi.lfFaceName), "%s", "Arial");
    cases.push_back({ansi, 0});
  }
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message()
                 << "height " << c.key.lfHeight << " quality " << int(c.key.lfQuality)
                 << " charset " << int(c.key.lfCharSet) << " options " << c.options);
    D3DFont* font = nullptr;
    ASSERT_EQ(D3D_CreateFont(&font, c.key, 512, c.options), S_OK);
    ASSERT_EQ(font->atlas == nullptr, c.options == kFontNoAtlas);
    int32_t w = 0, h = 0;
    font->GetTextExtent(text, &w, &h);
    const Ink ink = InkOf(DrawOnBlack(font, text, kRight - w, 4, false));
    ASSERT_GT(ink.right, 0);
    EXPECT_LE(ink.right, kRight);
    EXPECT_GE(ink.right, kRight - c.key.lfHeight / 2);  // the last digit reaches the edge
    EXPECT_GE(ink.left, kRight - w);
    EXPECT_LE(ink.left, kRight - w + c.key.lfHeight / 3 + 2);
    D3D_ReleaseAllFonts();
  }
}

// A proportional Shift-JIS face steps half a cell for each letter and draws every letter the same
// way from its pen, from the atlas or from a cell: a letter narrower than its step ("i") stands
// at the step's left as a wide one does, its own side bearing apart.
TEST_F(Fonts, EveryLetterOfAProportionalFaceStandsAlikeFromItsPen) {
  constexpr int kPen = 40;
  for (const int32_t height : {24, 32}) {
    for (const uint32_t options : {0u, kFontNoAtlas}) {
      SCOPED_TRACE(testing::Message() << "height " << height << " options " << options);
      LOGFONTA key = Gothic(height, NONANTIALIASED_QUALITY);
      std::snprintf(key.lfFaceName, sizeof(key.lfFaceName), "%s", Sjis("ＭＳ Ｐゴシック").c_str());
      D3DFont* font = nullptr;
      ASSERT_EQ(D3D_CreateFont(&font, key, 512, options), S_OK);
      const Gdiplus::Font face(font->key);
      std::vector<int> offsets;  // from the pen to the letter's origin, as drawn
      for (const char letter : {'m', 'c', 'i', 'l'}) {
        Gdiplus::GlyphRaster glyph;
        ASSERT_TRUE(face.LoadGlyph(static_cast<char32_t>(letter), true, false, &glyph));
        const Ink ink = InkOf(DrawOnBlack(font, std::string(1, letter), kPen, 4, false));
        ASSERT_GT(ink.right, 0) << letter;
        offsets.push_back(ink.left - kPen - glyph.inkLeft);
      }
      for (size_t i = 1; i < offsets.size(); ++i)
        EXPECT_NEAR(offsets[i], offsets[0], 1) << "letter "
                                               << "mcil"[i];
      D3D_ReleaseAllFonts();
    }
  }
}

TEST_F(Fonts, AKeptFontIsForgottenOnceTheEngineReleasesItsFonts) {
  D3DFont* font = nullptr;
  ASSERT_EQ(D3D_CreateFont(&font, Gothic(24), 512, 0), S_OK);
  KeptResource<D3DFont> kept;
  kept.Keep(font);
  EXPECT_EQ(kept.Get(), font);
  D3D_ReleaseAllFonts();
  EXPECT_EQ(kept.Get(), nullptr) << "the font went with the release";
}

TEST_F(Fonts, MarkupColoursEscapesAndClipping) {
  D3DFont* font = nullptr;
  ASSERT_EQ(D3D_CreateFont(&font, Gothic(24, NONANTIALIASED_QUALITY), 512, 0), S_OK);
  font->colour = 0xFFFFFFFF;
  // Markup off: the span is not drawn and the text keeps the font colour.
  Ink off = InkOf(DrawOnBlack(font, "[FF0000]HH", 0, 0, false));
  EXPECT_EQ(off.red, 0);
  EXPECT_GT(off.white, 10);
  // An eight-digit span with alpha FF is that colour; six digits keep the font's alpha.
  EXPECT_GT(InkOf(DrawOnBlack(font, "[FFFF0000]HH", 0, 0, true)).red, 10);
  font->colour = 0x00FFFFFF;  // a transparent font: six-digit red stays invisible
  EXPECT_EQ(InkOf(DrawOnBlack(font, "[FF0000]HH", 0, 0, true)).right, -1);
  font->colour = 0xFFFFFFFF;
  // An escaped bracket is drawn with the rest as text, as wide as its extent says.
  int32_t w = 0, h = 0;
  font->GetTextExtent("\\[1]", &w, &h);
  EXPECT_EQ(w, static_cast<int32_t>(font->cellWidth) * 3 / 2);
  EXPECT_GT(InkOf(DrawOnBlack(font, "\\[1]", 0, 0, true)).white, 5);
  // Beyond the target's width nothing is drawn, and that is no failure.
  EXPECT_EQ(InkOf(DrawOnBlack(font, "HH", static_cast<int>(width_) + 1, 0, true)).right, -1);
  // A line starting left of the target is clipped, not moved.
  const Ink clipped = InkOf(DrawOnBlack(font, "HHHH", -static_cast<int>(font->cellWidth), 0, true));
  EXPECT_LT(clipped.right, 2 * static_cast<int>(font->cellWidth));
}

TEST_F(Fonts, ExtentCountsLinesAndSkipsSpans) {
  D3DFont* font = nullptr;
  ASSERT_EQ(D3D_CreateFont(&font, Gothic(20), 256, 0), S_OK);
  const int32_t half = static_cast<int32_t>(font->cellWidth) / 2;
  const int32_t line = font->glyphs[0].bottom - font->glyphs[0].top;
  struct Case {
    std::string text;
    int32_t width, height;
  } cases[] = {
      {"ab" + Sjis("あ"), 2 * half + static_cast<int32_t>(font->cellWidth), line},
      {"ab\r\ncd\nef", 2 * half, 3 * line},
      {"[FF00FF]{12}a", half, line},
      {"", 0, 0},
      {"a\r\n", half, line},
  };
  for (const Case& c : cases) {
    int32_t w = -1, h = -1;
    font->GetTextExtent(c.text.c_str(), &w, &h);
    EXPECT_EQ(w, c.width) << c.text;
    EXPECT_EQ(h, c.height) << c.text;
  }
}

TEST_F(Fonts, SameKeySharesTheRecord) {
  LOGFONTA key = Gothic(16);
  key.lfWidth = 8;
  D3DFont* first = nullptr;
  D3DFont* second = nullptr;
  ASSERT_EQ(D3D_CreateFont(&first, key, 256, 0), S_OK);
  ASSERT_EQ(D3D_CreateFont(&second, key, 256, 0), S_OK);
  EXPECT_EQ(first, second);
  EXPECT_EQ(first->count, 2);
  D3DFont* other = nullptr;
  ASSERT_EQ(D3D_CreateFont(&other, key, 512, 0), S_OK);  // another cell texture size
  EXPECT_NE(other, first);
  // A width of 0 becomes half the height inside the record; asking again still finds it.
  D3DFont* unsized = nullptr;
  D3DFont* unsizedAgain = nullptr;
  ASSERT_EQ(D3D_CreateFont(&unsized, Gothic(16), 256, 0), S_OK);
  ASSERT_EQ(D3D_CreateFont(&unsizedAgain, Gothic(16), 256, 0), S_OK);
  EXPECT_EQ(unsized, unsizedAgain);
  EXPECT_EQ(D3D_FontCount(), 3u);
}

TEST_F(Fonts, FullCellCacheReusesTheOldestCell) {
  D3DFont* font = nullptr;
  ASSERT_EQ(D3D_CreateFont(&font, Gothic(24), 64, kFontNoAtlas), S_OK);
  EXPECT_EQ(font->atlas, nullptr);
  ASSERT_EQ(font->cellCount, 4u);  // 64 / 24 squared
  const std::string kanji[] = {Sjis("一"), Sjis("二"), Sjis("三"), Sjis("四"), Sjis("五")};
  for (int i = 0; i < 4; ++i) DrawOnBlack(font, kanji[i], 0, 0, false);
  const auto code = [](const std::string& s) {
    return static_cast<uint32_t>(static_cast<unsigned char>(s[0]) | static_cast<unsigned char>(s[1])
                                                                        << 8);
  };
  EXPECT_EQ(font->cellTable[0].code, code(kanji[0]));
  DrawOnBlack(font, kanji[1], 0, 0, false);  // found: nothing is rendered anew
  DrawOnBlack(font, kanji[4], 0, 0, false);
  EXPECT_EQ(font->cellTable[0].code, code(kanji[4]));
  EXPECT_EQ(font->cellTable[1].code, code(kanji[1]));
  EXPECT_GT(InkOf(DrawOnBlack(font, kanji[4], 0, 0, false)).white, 20);
}

TEST_F(Fonts, NewGlyphsOfALineDrawAsWhenRenderedOneByOne) {
  const std::string line =
      Sjis("春夏秋冬東西南北上下");  // more new glyphs than are rendered singly
  D3DFont* together = nullptr;
  D3DFont* single = nullptr;
  ASSERT_EQ(D3D_CreateFont(&together, Gothic(24), 256, kFontNoAtlas), S_OK);
  ASSERT_EQ(D3D_CreateFont(&single, Gothic(24), 512, kFontNoAtlas), S_OK);
  ASSERT_NE(together, single);
  for (size_t i = 0; i < line.size(); i += 2) DrawOnBlack(single, line.substr(i, 2), 0, 0, false);
  const auto expected = DrawOnBlack(single, line, 0, 0, false);
  EXPECT_EQ(DrawOnBlack(together, line, 0, 0, false), expected);
  for (size_t i = 0; i < line.size() / 2; ++i)
    EXPECT_EQ(together->cellTable[i].code, single->cellTable[i].code) << i;

  // Four cells for six new glyphs: the first ones' cells are taken again within the same text, and
  // the quads already issued still show the glyphs they were issued with.
  D3DFont* small = nullptr;
  ASSERT_EQ(D3D_CreateFont(&small, Gothic(24), 64, kFontNoAtlas), S_OK);
  ASSERT_EQ(small->cellCount, 4u);
  const auto six = DrawOnBlack(small, line.substr(0, 12), 0, 0, false);
  for (int glyph = 0; glyph < 6; ++glyph) {
    for (int y = 0; y < static_cast<int>(height_); ++y) {
      for (int x = glyph * 24; x < glyph * 24 + 24; ++x) {
        ASSERT_EQ(six[y * width_ + x], expected[y * width_ + x])
            << "glyph " << glyph << " at " << x << "," << y;
      }
    }
  }
}

TEST_F(Fonts, OddSizesDrawWhatTheyCan) {
  // A negative height is the character height: the font is as tall as the positive one.
  D3DFont* negative = nullptr;
  ASSERT_EQ(D3D_CreateFont(&negative, Gothic(-24), 256, 0), S_OK);
  EXPECT_EQ(negative->cellHeight, 24u);
  EXPECT_EQ(negative->key.lfWidth, 12);
  EXPECT_GT(InkOf(DrawOnBlack(negative, Sjis("漢"), 0, 0, false)).white, 20);
  // Cells taller than their texture: no cell exists, the kanji are skipped and the letters drawn.
  D3DFont* tall = nullptr;
  ASSERT_EQ(D3D_CreateFont(&tall, Gothic(40), 32, 0), S_OK);
  EXPECT_EQ(tall->cellCount, 0u);
  const Ink ink = InkOf(DrawOnBlack(tall, "H" + Sjis("漢") + "H", 0, 0, false));
  EXPECT_GT(ink.white, 10);
  EXPECT_EQ(InkOf(DrawOnBlack(tall, Sjis("漢"), 0, 0, false)).right, -1);
}

// A glyph's box in the ASCII atlas holds only its own ink: its lit rows are rows the glyph library
// lights for that character alone, and the rows just outside it are dark, so that neither the quad
// nor a filtered sample at its edge picks up a neighbour's ink (an underscore above a letter).
TEST_F(Fonts, AtlasGlyphBoxesHoldOnlyTheirOwnInk) {
  for (const int32_t height : {10, 12, 14, 16, 20, 24, 32}) {
    for (const uint8_t quality : {ANTIALIASED_QUALITY, NONANTIALIASED_QUALITY}) {
      SCOPED_TRACE(testing::Message() << "height " << height << " quality " << int(quality));
      D3DFont* font = nullptr;
      ASSERT_EQ(D3D_CreateFont(&font, Gothic(height, quality), 256, 0), S_OK);
      ASSERT_NE(font->atlas, nullptr);
      const int side = static_cast<int>(font->atlas->width);
      D3DLOCKED_RECT locked{};
      ASSERT_EQ(font->atlas->texture->LockRect(0, &locked, nullptr, D3DLOCK_READONLY), S_OK);
      const auto lit = [&](int x, int y) {
        if (x < 0 || y < 0 || x >= side || y >= side) return false;
        const auto* row = reinterpret_cast<const uint16_t*>(
            static_cast<const uint8_t*>(locked.pBits) + static_cast<size_t>(y) * locked.Pitch);
        return (row[x] >> 12) != 0;
      };
      const Gdiplus::Font face(font->key);
      for (char c = '!'; c <= '~'; ++c) {
        const RECT& box = font->glyphs[c - 0x20];
        const int rows = box.bottom - box.top;
        // The character alone, drawn as the atlas draws it at its box's top.
        Gdiplus::Bitmap alone(4 * height, rows);
        Gdiplus::Graphics graphics(&alone);
        graphics.SetTextRenderingHint(font->renderingHint);
        const Gdiplus::SolidBrush white{Gdiplus::Color(Gdiplus::Color::White)};
        ASSERT_EQ(graphics.DrawString(&c, 1, &face, Gdiplus::PointF{0, 0}, &white), Gdiplus::Ok);
        for (int y = 0; y < rows; ++y) {
          bool own = false;
          for (int x = 0; x < alone.GetWidth(); ++x)
            own = own || alone.Alpha()[static_cast<size_t>(y) * alone.GetWidth() + x] >= 16;
          if (own) continue;
          for (int x = box.left; x < box.right; ++x)
            ASSERT_FALSE(lit(x, box.top + y))
                << "'" << c << "' row " << y << " holds ink not its own";
        }
        for (int x = box.left - 1; x <= box.right; ++x)
          ASSERT_FALSE(lit(x, box.top - 1)) << "ink just above '" << c << "'";
      }
      font->atlas->texture->UnlockRect(0);
      D3D_ReleaseAllFonts();
    }
  }
}

TEST(GdiplusStatus, Names) {
  EXPECT_STREQ(GdiplusStatusName(0), "Ok");
  EXPECT_STREQ(GdiplusStatusName(14), "Font Family Not Found");
  EXPECT_STREQ(GdiplusStatusName(21), "Profile Not Found");
  EXPECT_STREQ(GdiplusStatusName(22), "Unknown Status");
  EXPECT_STREQ(GdiplusStatusName(-1), "Unknown Status");
}

}  // namespace
