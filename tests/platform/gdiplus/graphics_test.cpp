// Glyphs drawn into alpha bitmaps and text measured, at 24 pixels, in both qualities.
#include "platform/gdiplus/graphics.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <set>
#include <string>

namespace {

using namespace Gdiplus;

// Renders or measures short texts and judges the result by its geometry rather than by stored
// images. Key fills in a font description, DrawInCell draws a text at a known place in a fresh
// bitmap, and FindInk and Levels reduce that bitmap to a bounding box and a set of alpha values
// that the tests compare. Tests that only measure use a Graphics made from a null window, which
// can lay text out but refuses to draw. The font tests at the end compare layouts from separate
// Font objects, since a font keeps what it has loaded.
constexpr char kGothicFaceCp932[] =
    "\x82\x6C\x82\x72 \x83\x53\x83\x56\x83\x62\x83\x4E";  // ＭＳ ゴシック
constexpr char kKanji[] = "\x8A\xBF";                     // 漢
// Halves and sixths of 24 are whole pixels (12 and 4), so the integer divisions in the expected
// values below lose nothing.
constexpr int kHeight = 24;

LOGFONTA Key(const char* face, int32_t height, int32_t weight = FW_NORMAL, uint8_t italic = 0) {
  LOGFONTA key{};
  key.lfHeight = height;
  key.lfWeight = weight;
  key.lfItalic = italic;
  key.lfCharSet = SHIFTJIS_CHARSET;
  // The key starts zeroed and at most LF_FACESIZE - 1 bytes are copied, so a face name that is too
  // long still ends in a null byte.
  std::strncpy(key.lfFaceName, face, LF_FACESIZE - 1);
  return key;
}

// Half-open box: right and bottom lie one past the last inked pixel. A single pixel at x = 5 gives
// left 5, right 6 and a width of 1.
struct InkBox {
  // The limits start inverted, so the first inked pixel sets all four. Without ink, Width() is a
  // large negative number, so check Empty() first.
  int left = 1 << 20, top = 1 << 20, right = -1, bottom = -1;
  int Width() const { return right - left; }
  bool Empty() const { return right < 0; }
};

// Counts a pixel as ink at an alpha of 1 or more, so even the faintest antialiased edge widens the
// box.
InkBox FindInk(const Bitmap& bitmap) {
  InkBox box;
  for (int y = 0; y < bitmap.GetHeight(); ++y)
    for (int x = 0; x < bitmap.GetWidth(); ++x)
      if (bitmap.GetAlpha(x, y) != 0) {
        box.left = std::min(box.left, x);
        box.top = std::min(box.top, y);
        box.right = std::max(box.right, x + 1);
        box.bottom = std::max(box.bottom, y + 1);
      }
  return box;
}

// Untouched pixels count too, so a bitmap with some background left includes 0 in its set.
std::set<uint8_t> Levels(const Bitmap& bitmap) {
  return std::set<uint8_t>(bitmap.Alpha(), bitmap.Alpha() + bitmap.GetWidth() * bitmap.GetHeight());
}

// A cell of the font's height drawn the way the glyph cache draws one: the text's left margin of a
// sixth of the height taken back, inside a bitmap with room around the cell to catch stray ink.
Bitmap DrawInCell(const Font& font, const char* text, TextRenderingHint hint,
                  int border = kHeight / 2) {
  Bitmap bitmap(kHeight * 3, kHeight + 2 * border);
  Graphics graphics(&bitmap);
  graphics.SetTextRenderingHint(hint);
  const SolidBrush white(Color(Color::White));
  // With the default border of 12 the text starts at x = 12 - 4 = 8, and its margin of 4 brings
  // the cell back to x = 12. Vertically there is no margin to take back.
  const PointF origin{border - kHeight / 6.0f, static_cast<REAL>(border)};
  // EXPECT and not ASSERT, because a fatal gtest assertion can't be used in a function that
  // returns a value.
  EXPECT_EQ(graphics.DrawString(text, -1, &font, origin, &white), Ok);
  return bitmap;
}

struct GlyphCase {
  const char* face;
  const char* text;
  int cellWidth;  // the double-byte cell is a full em wide, an ASCII glyph half of one
};

// Covers a proportional face, a half-width glyph and a double-byte one. Arial's "A" is allowed a
// full em since its width is not fixed.
const GlyphCase kGlyphs[] = {
    {"Arial", "A", kHeight},
    {kGothicFaceCp932, "A", kHeight / 2},
    {kGothicFaceCp932, kKanji, kHeight},
};

TEST(DrawString, InkStaysInsideTheCellInBothQualities) {
  constexpr int border = kHeight / 2;
  for (const GlyphCase& c : kGlyphs) {
    const Font font(Key(c.face, kHeight));
    ASSERT_EQ(font.GetLastStatus(), Ok) << c.face;
    for (const TextRenderingHint hint :
         {TextRenderingHintAntiAlias, TextRenderingHintSingleBitPerPixelGridFit}) {
      const InkBox ink = FindInk(DrawInCell(font, c.text, hint, border));
      SCOPED_TRACE(testing::Message() << c.text << " hint " << hint);
      // An empty box would pass the four edge checks below, because its left is huge and its right
      // is -1.
      ASSERT_FALSE(ink.Empty());
      EXPECT_GE(ink.left, border);
      EXPECT_GE(ink.top, border);
      // Right is exclusive, so ink may touch the cell's last column: the limit is 12 + 24 = 36 for
      // the kanji and 12 + 12 = 24 for the gothic "A".
      EXPECT_LE(ink.right, border + c.cellWidth);
      EXPECT_LE(ink.bottom, border + kHeight);
      EXPECT_GE(ink.Width(), c.cellWidth / 2);  // a real glyph, not a dot
    }
  }
}

TEST(DrawString, OneBitQualityHasOnlyFullOrNoCoverage) {
  const Font font(Key(kGothicFaceCp932, kHeight));
  const std::set<uint8_t> oneBit =
      Levels(DrawInCell(font, kKanji, TextRenderingHintSingleBitPerPixelGridFit));
  // Equality also fails for a blank bitmap, whose set would hold 0 alone.
  EXPECT_EQ(oneBit, (std::set<uint8_t>{0, 255}));
  const std::set<uint8_t> smooth = Levels(DrawInCell(font, kKanji, TextRenderingHintAntiAlias));
  EXPECT_GT(smooth.size(), 4u) << "antialiased edges have intermediate levels";
}

TEST(DrawString, BoldIsWiderThanRegular) {
  // One face has a bold file, the other is emboldened from its outline.
  for (const GlyphCase& c : kGlyphs) {
    const Font regular(Key(c.face, kHeight, FW_NORMAL));
    const Font bold(Key(c.face, kHeight, FW_BOLD));
    // Makes sure the weight in the key arrived as a style before any pixels are compared.
    ASSERT_EQ(bold.GetStyle() & FontStyleBold, FontStyleBold);
    const Bitmap thin = DrawInCell(regular, c.text, TextRenderingHintAntiAlias);
    const Bitmap thick = DrawInCell(bold, c.text, TextRenderingHintAntiAlias);
    EXPECT_GT(FindInk(thick).Width(), FindInk(thin).Width()) << c.text;
    int thinInk = 0, thickInk = 0;
    // Both bitmaps come from DrawInCell with the same border, so they have the same size and one
    // index serves both.
    for (int i = 0; i < thin.GetWidth() * thin.GetHeight(); ++i) {
      thinInk += thin.Alpha()[i];
      thickInk += thick.Alpha()[i];
    }
    // Bold has to add more than a tenth of the regular ink. The sums stay far inside int: 72 * 48
    // pixels at 255 is under a million, even before the factor of 11.
    EXPECT_GT(thickInk, thinInk * 11 / 10) << c.text;
  }
}

TEST(DrawString, ItalicLeansRight) {
  const Font upright(Key(kGothicFaceCp932, kHeight));
  const Font italic(Key(kGothicFaceCp932, kHeight, FW_NORMAL, 1));
  // "|" is a vertical stroke: slanted, its top row of ink lies right of its bottom row.
  const Bitmap bitmap = DrawInCell(italic, "|", TextRenderingHintSingleBitPerPixelGridFit);
  const InkBox ink = FindInk(bitmap);
  // Gives the leftmost inked column of a row, or -1 for a row without ink. The two rows asked for
  // below are the edges of the ink box, so each holds at least one inked pixel.
  auto firstInk = [&](int y) {
    for (int x = 0; x < bitmap.GetWidth(); ++x)
      if (bitmap.GetAlpha(x, y) != 0) return x;
    return -1;
  };
  EXPECT_GT(firstInk(ink.top), firstInk(ink.bottom - 1));
  EXPECT_GT(ink.Width(),
            FindInk(DrawInCell(upright, "|", TextRenderingHintSingleBitPerPixelGridFit)).Width());
}

TEST(DrawString, BrushAlphaScalesCoverageAndDrawingAddsUp) {
  const Font font(Key("Arial", kHeight));
  Bitmap bitmap(64, 40);
  Graphics graphics(&bitmap);
  graphics.SetTextRenderingHint(TextRenderingHintSingleBitPerPixelGridFit);
  const SolidBrush half(Color(0x80FFFFFFu));
  // One-bit quality makes coverage 0 or 255, so the brush's alpha shows up unmixed with edge
  // levels.
  ASSERT_EQ(graphics.DrawString("I", -1, &font, PointF{0, 0}, &half), Ok);
  EXPECT_EQ(Levels(bitmap), (std::set<uint8_t>{0, 0x80}));
  ASSERT_EQ(graphics.DrawString("I", -1, &font, PointF{0, 0}, &half), Ok);
  // The second drawing covers 0x80 / 255 of what the first left open: 128 + 128 * 127 / 255 = 128
  // + 63 = 191.
  EXPECT_EQ(Levels(bitmap), (std::set<uint8_t>{0, 0x80 + 0x80 * 0x7F / 255}));
}

TEST(MeasureString, BoxHoldsTheAdvanceWithAMarginEachSide) {
  const Font font(Key(kGothicFaceCp932, kHeight));
  Graphics measuring(static_cast<HWND>(nullptr));
  measuring.SetTextRenderingHint(TextRenderingHintAntiAlias);
  const StringFormat format;
  RectF kanji, one, two;
  ASSERT_EQ(measuring.MeasureString(kKanji, -1, &font, RectF{}, &format, &kanji), Ok);
  ASSERT_EQ(measuring.MeasureString("0", -1, &font, RectF{}, &format, &one), Ok);
  ASSERT_EQ(measuring.MeasureString("00", -1, &font, RectF{}, &format, &two), Ok);
  // The gothic face is fixed-pitch: a full em for a kanji, half of one for a digit.
  EXPECT_FLOAT_EQ(kanji.Width, kHeight + 2 * (kHeight / 6.0f));
  // 12 for the digit and 4 on each side make 20; the kanji above comes to 24 + 8 = 32.
  EXPECT_FLOAT_EQ(one.Width, kHeight / 2 + 2 * (kHeight / 6.0f));
  // The margins are counted once for a string, not once for each character, so a second digit adds
  // just its advance.
  EXPECT_FLOAT_EQ(two.Width - one.Width, kHeight / 2);
  EXPECT_EQ(kanji.Height, font.LineSpacing());
  EXPECT_GE(font.LineSpacing(), kHeight);
}

TEST(MeasureString, DrawnInkLiesInsideTheMeasuredBox) {
  for (const GlyphCase& c : kGlyphs) {
    // Bold and italic together push ink furthest beyond the plain advance, which is what the
    // margins have to absorb.
    const Font font(Key(c.face, kHeight, FW_BOLD, 1));
    Bitmap bitmap(80, 80);
    Graphics graphics(&bitmap);
    graphics.SetTextRenderingHint(TextRenderingHintAntiAlias);
    RectF box;
    ASSERT_EQ(graphics.MeasureString(c.text, -1, &font, RectF{10, 10, 0, 0}, nullptr, &box), Ok);
    const SolidBrush white(Color(Color::White));
    ASSERT_EQ(graphics.DrawString(c.text, -1, &font, PointF{10, 10}, &white), Ok);
    const InkBox ink = FindInk(bitmap);
    EXPECT_GE(ink.left, 10) << c.text;
    EXPECT_GE(ink.top, 10) << c.text;
    EXPECT_LE(ink.right, box.X + box.Width) << c.text;
    EXPECT_LE(ink.bottom, box.Y + box.Height) << c.text;
  }
}

TEST(MeasureCharacterRanges, ASpaceIsEmptyButKeepsItsRoom) {
  const Font font(Key("Arial", kHeight));
  Graphics measuring(static_cast<HWND>(nullptr));
  StringFormat format;
  // A range is a first character and a length, so this is the first character alone.
  const CharacterRange first{0, 1};
  ASSERT_EQ(format.SetMeasurableCharacterRanges(1, &first), Ok);
  Region space, letter;
  ASSERT_EQ(
      measuring.MeasureCharacterRanges(" ", -1, &font, RectF{0, 0, 128, 128}, &format, 1, &space),
      Ok);
  ASSERT_EQ(
      measuring.MeasureCharacterRanges("W", -1, &font, RectF{0, 0, 128, 128}, &format, 1, &letter),
      Ok);
  // Empty means that there is nothing to draw, yet the bounds below keep a position, a height and
  // a width. Code that uses IsEmpty to skip a glyph still has to take the advance from the bounds.
  EXPECT_TRUE(space.IsEmpty());
  EXPECT_FALSE(letter.IsEmpty());
  Rect spaceBounds, letterBounds;
  ASSERT_EQ(space.GetBounds(&spaceBounds), Ok);
  ASSERT_EQ(letter.GetBounds(&letterBounds), Ok);
  EXPECT_EQ(spaceBounds.X, kHeight / 6);
  EXPECT_EQ(spaceBounds.Height, font.LineSpacing());
  EXPECT_GT(spaceBounds.Width, 0);
  EXPECT_GT(letterBounds.Width, spaceBounds.Width);
}

TEST(MeasureCharacterRanges, RangesArePlacedAlongTheText) {
  const Font font(Key(kGothicFaceCp932, kHeight));
  Graphics measuring(static_cast<HWND>(nullptr));
  StringFormat format;
  // Ranges count characters, not bytes: "b" is character 2 although the two-byte kanji puts it at
  // byte 3. In the text below, "b" is a separate literal because the hex escape before it would
  // otherwise take it in as another digit.
  const CharacterRange ranges[] = {{0, 1}, {1, 1}, {2, 1}};
  ASSERT_EQ(format.SetMeasurableCharacterRanges(3, ranges), Ok);
  Region regions[3];
  // "a", then a kanji, then "b": the kanji starts half an em in and takes a whole one.
  ASSERT_EQ(measuring.MeasureCharacterRanges("a\x8A\xBF"
                                             "b",
                                             -1, &font, RectF{}, &format, 3, regions),
            Ok);
  RectF bounds[3];
  for (int i = 0; i < 3; ++i) regions[i].GetBounds(&bounds[i]);
  EXPECT_FLOAT_EQ(bounds[1].X - bounds[0].X, kHeight / 2);
  EXPECT_FLOAT_EQ(bounds[1].Width, kHeight);
  EXPECT_FLOAT_EQ(bounds[2].X - bounds[1].X, kHeight);
}

TEST(Gdiplus, RefusesWhatItCannotDo) {
  const Font font(Key("Arial", kHeight));
  EXPECT_EQ(Bitmap(0, 10).GetLastStatus(), InvalidParameter);
  EXPECT_EQ(Bitmap(10, -1).GetLastStatus(), InvalidParameter);
  EXPECT_EQ(Font(Key("Arial", 0)).GetLastStatus(), InvalidParameter);

  Graphics measuring(static_cast<HWND>(nullptr));
  const SolidBrush white(Color(Color::White));
  EXPECT_EQ(measuring.DrawString("A", -1, &font, PointF{}, &white), WrongState);

  StringFormat format;
  const CharacterRange beyond{1, 1};
  // Accepted here because the format doesn't know the text yet. Character 1 is found to lie
  // outside "A" only when measuring.
  ASSERT_EQ(format.SetMeasurableCharacterRanges(1, &beyond), Ok);
  Region region;
  EXPECT_EQ(measuring.MeasureCharacterRanges("A", -1, &font, RectF{}, &format, 1, &region),
            InvalidParameter);
  // The range {1, 1} does fit "AB", so what is refused is asking for two regions from a format
  // that holds one range.
  EXPECT_EQ(measuring.MeasureCharacterRanges("AB", -1, &font, RectF{}, &format, 2, &region),
            InvalidParameter);
}

// The sign of lfHeight chooses between cell height and character height in GDI; here both signs
// have to lead to the same size and line spacing.
TEST(Font, ANegativeHeightIsTheCharacterHeight) {
  const Font positive(Key(kGothicFaceCp932, kHeight));
  const Font negative(Key(kGothicFaceCp932, -kHeight));
  ASSERT_EQ(negative.GetLastStatus(), Ok);
  EXPECT_EQ(negative.GetSize(), positive.GetSize());
  EXPECT_EQ(negative.LineSpacing(), positive.LineSpacing());
}

// A glyph's layout is kept once loaded: whatever the font loaded before, each fitting of a
// character lays out as on a font that loads it first.
TEST(Font, AGlyphLaysOutTheSameWhateverTheFontLoadedBefore) {
  struct fitting_t {
    bool oneBit, render, gridFit;
  };
  // The order mixes layout-only loads with rendered ones and fitted with unfitted, so that a
  // layout kept from one fitting would show up if it were handed out for another.
  const fitting_t fittings[] = {
      {false, false, true}, {false, true, true}, {false, false, false},
      {true, false, true},  {true, true, true},  {false, true, false},
  };
  // Lives through the whole test, so later characters meet a font that has already loaded the
  // earlier ones in each fitting.
  const Font busy(Key(kGothicFaceCp932, kHeight, FW_BOLD));
  for (const char32_t character : {U'A', U'g', U'漢'}) {
    for (const fitting_t& loaded_first : fittings) {
      GlyphRaster ignored;
      ASSERT_TRUE(busy.LoadGlyph(character, loaded_first.oneBit, loaded_first.render, &ignored,
                                 loaded_first.gridFit));
    }
    for (const fitting_t& fitting : fittings) {
      // Made anew for each fitting, so its first load can't be answered from anything kept.
      const Font fresh(Key(kGothicFaceCp932, kHeight, FW_BOLD));
      GlyphRaster expected, laid_out;
      ASSERT_TRUE(fresh.LoadGlyph(character, fitting.oneBit, false, &expected, fitting.gridFit));
      ASSERT_TRUE(busy.LoadGlyph(character, fitting.oneBit, false, &laid_out, fitting.gridFit));
      const auto what = "U+" + std::to_string(static_cast<uint32_t>(character)) + " one bit " +
                        std::to_string(fitting.oneBit) + " fitted " +
                        std::to_string(fitting.gridFit);
      EXPECT_EQ(laid_out.advance26_6, expected.advance26_6) << what;
      EXPECT_EQ(laid_out.inkLeft, expected.inkLeft) << what;
      EXPECT_EQ(laid_out.inkRight, expected.inkRight) << what;
      EXPECT_EQ(laid_out.inkTop, expected.inkTop) << what;
      EXPECT_EQ(laid_out.inkBottom, expected.inkBottom) << what;
      // A load without rendering hands out no coverage, even though the busy font has rendered
      // this character before.
      EXPECT_EQ(laid_out.coverage, nullptr) << what;
    }
  }
}

// A face name that matches nothing has to give a usable font with visible glyphs, not an error.
TEST(Font, AnUnknownFaceStillDraws) {
  const Font font(Key("No Such Face At All", kHeight));
  ASSERT_EQ(font.GetLastStatus(), Ok);
  EXPECT_FALSE(FindInk(DrawInCell(font, "A", TextRenderingHintAntiAlias)).Empty());
}

}  // namespace
