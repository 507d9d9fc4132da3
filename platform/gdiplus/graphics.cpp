// Text drawing and measuring on FreeType glyphs. Text arrives as CP932 and is converted to
// characters here; a line of text is laid out pen by pen with the grid-fitted advances.
#include "platform/gdiplus/graphics.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <string>
#include <string_view>

#include "platform/text/cp932.h"

namespace Gdiplus {

namespace {

// Larger bitmaps are refused rather than allocated: glyph cells and atlases stay far below this.
constexpr INT kMaxBitmapSide = 16384;

std::u32string Decode(const char* text, INT length) {
  if (text == nullptr) return {};
  const size_t bytes = length < 0 ? std::strlen(text) : static_cast<size_t>(length);
  return Cp932ToUtf32(std::string_view(text, bytes));
}

// Room left on either side of a line of text: a sixth of the em.
REAL Margin(const Font& font) { return font.GetSize() / 6.0f; }

// 1/64 pixel to the nearest pixel, rounding halves up also below zero.
INT Pixels(int64_t value26_6) {
  return static_cast<INT>(std::floor((static_cast<double>(value26_6) + 32) / 64.0));
}

struct LineMetrics {
  int64_t advance26_6 = 0;
  INT inkRight = 0;  // rightmost ink from the text's start, pixels
  bool hasInk = false;
};

// Lays out characters [first, first + count) from the pen at 0.
bool MeasureRun(const Font& font, const std::u32string& text, size_t first, size_t count,
                bool oneBit, int64_t* startPen26_6, LineMetrics* metrics) {
  const size_t end = std::min(first + count, text.size());
  int64_t pen = 0;
  for (size_t i = 0; i < end; ++i) {
    GlyphRaster glyph;
    if (!font.LoadGlyph(text[i], oneBit, false, &glyph)) return false;
    if (i == first) *startPen26_6 = pen;
    if (i >= first) {
      if (glyph.hasInk) {
        metrics->hasInk = true;
        metrics->inkRight =
            std::max(metrics->inkRight, Pixels(pen - *startPen26_6) + glyph.inkRight);
      }
      metrics->advance26_6 += glyph.advance26_6;
    }
    pen += glyph.advance26_6;
  }
  if (first >= end) *startPen26_6 = pen;
  return true;
}

}  // namespace

Bitmap::Bitmap(INT width, INT height) {
  if (width <= 0 || height <= 0 || width > kMaxBitmapSide || height > kMaxBitmapSide) {
    status_ = InvalidParameter;
    return;
  }
  width_ = width;
  height_ = height;
  alpha_.assign(static_cast<size_t>(width) * height, 0);
}

void Bitmap::Clear() { std::fill(alpha_.begin(), alpha_.end(), uint8_t{0}); }

Status StringFormat::SetMeasurableCharacterRanges(INT rangeCount, const CharacterRange* ranges) {
  if (rangeCount < 0 || (rangeCount > 0 && ranges == nullptr)) return InvalidParameter;
  ranges_.assign(ranges, ranges + rangeCount);
  return Ok;
}

Status Region::GetBounds(RectF* bounds) const {
  if (bounds == nullptr) return InvalidParameter;
  *bounds = bounds_;
  return Ok;
}

// Integer bounds enclose the real ones.
Status Region::GetBounds(Rect* bounds) const {
  if (bounds == nullptr) return InvalidParameter;
  const INT left = static_cast<INT>(std::floor(bounds_.X));
  const INT top = static_cast<INT>(std::floor(bounds_.Y));
  const INT right = static_cast<INT>(std::ceil(bounds_.X + bounds_.Width));
  const INT bottom = static_cast<INT>(std::ceil(bounds_.Y + bounds_.Height));
  *bounds = Rect{left, top, right - left, bottom - top};
  return Ok;
}

Graphics::Graphics(HWND) {}

Graphics::Graphics(Bitmap* image) : image_(image) {
  if (image == nullptr || image->GetLastStatus() != Ok) status_ = InvalidParameter;
}

Status Graphics::SetTextRenderingHint(TextRenderingHint hint) {
  switch (hint) {
    case TextRenderingHintSystemDefault:
    case TextRenderingHintSingleBitPerPixelGridFit:
    case TextRenderingHintAntiAlias: hint_ = hint; return Ok;
  }
  return InvalidParameter;
}

Status Graphics::MeasureString(const char* text, INT length, const Font* font, const RectF& layout,
                               const StringFormat*, RectF* boundingBox) const {
  if (font == nullptr || boundingBox == nullptr) return InvalidParameter;
  if (font->GetLastStatus() != Ok) return font->GetLastStatus();
  const std::u32string characters = Decode(text, length);
  int64_t start = 0;
  LineMetrics line;
  if (!MeasureRun(*font, characters, 0, characters.size(), OneBit(), &start, &line))
    return GenericError;
  const REAL margin = Margin(*font);
  const REAL textWidth =
      std::max(static_cast<REAL>(line.advance26_6) / 64.0f, static_cast<REAL>(line.inkRight));
  *boundingBox = RectF{layout.X, layout.Y, margin + textWidth + margin,
                       static_cast<REAL>(font->LineSpacing())};
  return Ok;
}

Status Graphics::MeasureCharacterRanges(const char* text, INT length, const Font* font,
                                        const RectF& layout, const StringFormat* format,
                                        INT regionCount, Region* regions) const {
  if (font == nullptr || format == nullptr || regions == nullptr) return InvalidParameter;
  if (regionCount != format->GetMeasurableCharacterRangeCount()) return InvalidParameter;
  if (font->GetLastStatus() != Ok) return font->GetLastStatus();
  const std::u32string characters = Decode(text, length);
  for (INT i = 0; i < regionCount; ++i) {
    const CharacterRange range = format->Ranges()[static_cast<size_t>(i)];
    if (range.First < 0 || range.Length < 0 ||
        static_cast<size_t>(range.First) + range.Length > characters.size())
      return InvalidParameter;
    int64_t start = 0;
    LineMetrics run;
    if (!MeasureRun(*font, characters, range.First, range.Length, OneBit(), &start, &run))
      return GenericError;
    Region& region = regions[i];
    region.empty_ = !run.hasInk;
    region.bounds_ =
        RectF{layout.X + Margin(*font) + static_cast<REAL>(start) / 64.0f, layout.Y,
              static_cast<REAL>(run.advance26_6) / 64.0f, static_cast<REAL>(font->LineSpacing())};
  }
  return Ok;
}

Status Graphics::DrawString(const char* text, INT length, const Font* font, const PointF& origin,
                            const SolidBrush* brush) {
  if (font == nullptr || brush == nullptr) return InvalidParameter;
  if (status_ != Ok) return status_;
  if (image_ == nullptr) return WrongState;
  if (font->GetLastStatus() != Ok) return font->GetLastStatus();
  const uint8_t alpha = brush->GetColor().GetAlpha();
  const std::u32string characters = Decode(text, length);
  const int64_t start = std::llround((origin.X + Margin(*font)) * 64.0);
  const INT baseline = static_cast<INT>(std::lround(origin.Y)) + font->Ascent();
  int64_t pen = start;
  for (const char32_t character : characters) {
    GlyphRaster glyph;
    if (!font->LoadGlyph(character, OneBit(), true, &glyph)) return GenericError;
    if (glyph.coverage != nullptr) Composite(glyph, Pixels(pen), baseline, alpha);
    pen += glyph.advance26_6;
  }
  const INT thickness = std::max(1, static_cast<INT>(std::lround(font->GetSize() / 16.0f)));
  if (font->GetStyle() & FontStyleUnderline)
    FillRow(Pixels(start), Pixels(pen), baseline + thickness, thickness, alpha);
  if (font->GetStyle() & FontStyleStrikeout)
    FillRow(Pixels(start), Pixels(pen), baseline - font->Ascent() / 3, thickness, alpha);
  return Ok;
}

// White of `alpha` laid over what the bitmap holds, weighted by the glyph's coverage. Rows and
// columns are clipped to the bitmap before the loop.
void Graphics::Composite(const GlyphRaster& glyph, INT penX, INT baseline, uint8_t alpha) {
  const INT x0 = penX + glyph.left;
  const INT y0 = baseline + glyph.top;
  uint8_t* pixels = image_->Alpha();
  const INT width = image_->GetWidth();
  const INT firstRow = std::max(0, -y0), endRow = std::min(glyph.rows, image_->GetHeight() - y0);
  const INT firstColumn = std::max(0, -x0), endColumn = std::min(glyph.width, width - x0);
  for (INT row = firstRow; row < endRow; ++row) {
    const uint8_t* source = glyph.coverage + static_cast<size_t>(row) * glyph.pitch;
    uint8_t* target = pixels + static_cast<size_t>(y0 + row) * width + x0;
    for (INT column = firstColumn; column < endColumn; ++column) {
      const unsigned coverage = glyph.packedBits
                                    ? ((source[column >> 3] >> (7 - (column & 7))) & 1u) * 255u
                                    : source[column];
      if (coverage == 0) continue;  // leaves the pixel as it is
      const unsigned a = coverage * alpha / 255u;
      target[column] = static_cast<uint8_t>(a + target[column] * (255u - a) / 255u);
    }
  }
}

void Graphics::FillRow(INT x0, INT x1, INT y, INT thickness, uint8_t alpha) {
  uint8_t* pixels = image_->Alpha();
  for (INT row = y; row < y + thickness; ++row) {
    if (row < 0 || row >= image_->GetHeight()) continue;
    for (INT x = std::max(0, x0); x < std::min(x1, image_->GetWidth()); ++x)
      pixels[static_cast<size_t>(row) * image_->GetWidth() + x] =
          std::max(pixels[static_cast<size_t>(row) * image_->GetWidth() + x], alpha);
  }
}

}  // namespace Gdiplus
