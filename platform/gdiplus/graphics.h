// Drawing and measuring text: an 8-bit alpha bitmap to draw glyphs into, the graphics that draws
// on it (or only measures), a solid brush, string formats with measurable ranges and their regions.
#pragma once

#include <cstdint>
#include <vector>

#include "platform/gdiplus/font.h"
#include "platform/gdiplus/gdiplus_types.h"
#include "platform/win32/types.h"

namespace Gdiplus {

// Glyph coverage, one byte of alpha per pixel, rows top-down; cleared to 0 when made.
class Bitmap {
 public:
  Bitmap(INT width, INT height);
  Status GetLastStatus() const { return status_; }
  INT GetWidth() const { return width_; }
  INT GetHeight() const { return height_; }
  uint8_t GetAlpha(INT x, INT y) const { return alpha_[static_cast<size_t>(y) * width_ + x]; }
  const uint8_t* Alpha() const { return alpha_.data(); }
  uint8_t* Alpha() { return alpha_.data(); }
  void Clear();

 private:
  INT width_ = 0;
  INT height_ = 0;
  Status status_ = Ok;
  std::vector<uint8_t> alpha_;
};

class SolidBrush {
 public:
  explicit SolidBrush(const Color& color) : color_(color) {}
  Color GetColor() const { return color_; }

 private:
  Color color_;
};

class StringFormat {
 public:
  explicit StringFormat(INT formatFlags = 0, uint16_t language = 0)
      : flags_(formatFlags), language_(language) {}
  Status SetMeasurableCharacterRanges(INT rangeCount, const CharacterRange* ranges);
  INT GetMeasurableCharacterRangeCount() const { return static_cast<INT>(ranges_.size()); }
  const std::vector<CharacterRange>& Ranges() const { return ranges_; }
  INT GetFormatFlags() const { return flags_; }
  uint16_t GetLanguage() const { return language_; }

 private:
  INT flags_;
  uint16_t language_;
  std::vector<CharacterRange> ranges_;
};

// The room a range of characters takes. A range with no ink (spaces) is empty, yet its bounds
// still give the width it advances and the line's height.
class Region {
 public:
  bool IsEmpty() const { return empty_; }
  Status GetBounds(RectF* bounds) const;
  Status GetBounds(Rect* bounds) const;

 private:
  friend class Graphics;
  bool empty_ = true;
  RectF bounds_{};
};

class Graphics {
 public:
  // Measures only, as text would be drawn on the window.
  explicit Graphics(HWND window);
  // Draws on a bitmap (not owned; it must outlive the graphics).
  explicit Graphics(Bitmap* image);

  Status GetLastStatus() const { return status_; }
  Status SetTextRenderingHint(TextRenderingHint hint);
  TextRenderingHint GetTextRenderingHint() const { return hint_; }
  Status Flush() { return Ok; }

  // Draws CP932 text (`length` bytes, or up to the terminating zero when -1) with the layout box's
  // top-left at `origin`: the text starts a sixth of the em to the right of it, on the baseline
  // the font's ascent below it.
  Status DrawString(const char* text, INT length, const Font* font, const PointF& origin,
                    const SolidBrush* brush);
  // The box the text takes drawn at the layout's top-left: a sixth of the em on either side of the
  // text's advance (wider when ink overhangs it), one line high.
  Status MeasureString(const char* text, INT length, const Font* font, const RectF& layout,
                       const StringFormat* format, RectF* boundingBox) const;
  // One region for each of the format's measurable ranges, within the text drawn at the layout's
  // top-left.
  Status MeasureCharacterRanges(const char* text, INT length, const Font* font, const RectF& layout,
                                const StringFormat* format, INT regionCount, Region* regions) const;

 private:
  bool OneBit() const { return hint_ == TextRenderingHintSingleBitPerPixelGridFit; }
  void Composite(const GlyphRaster& glyph, INT penX, INT baseline, uint8_t alpha);
  void FillRow(INT x0, INT x1, INT y, INT thickness, uint8_t alpha);

  Bitmap* image_ = nullptr;
  TextRenderingHint hint_ = TextRenderingHintSystemDefault;
  Status status_ = Ok;
};

}  // namespace Gdiplus
