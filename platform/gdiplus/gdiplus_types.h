// Small value types of the glyph drawing library: points, rectangles, colours, units, styles and
// the text rendering hints.
#pragma once

#include <cstdint>

#include "platform/gdiplus/startup.h"

namespace Gdiplus {

using REAL = float;
using INT = int32_t;
using ARGB = uint32_t;

enum Unit : int32_t { UnitWorld = 0, UnitDisplay = 1, UnitPixel = 2, UnitPoint = 3 };

enum FontStyle : int32_t {
  FontStyleRegular = 0,
  FontStyleBold = 1,
  FontStyleItalic = 2,
  FontStyleBoldItalic = 3,
  FontStyleUnderline = 4,
  FontStyleStrikeout = 8,
};

// How glyphs are rasterised: one bit per pixel fitted to the pixel grid, or antialiased coverage.
enum TextRenderingHint : int32_t {
  TextRenderingHintSystemDefault = 0,
  TextRenderingHintSingleBitPerPixelGridFit = 1,
  TextRenderingHintAntiAlias = 4,
};

struct PointF {
  REAL X = 0;
  REAL Y = 0;
};

struct RectF {
  REAL X = 0;
  REAL Y = 0;
  REAL Width = 0;
  REAL Height = 0;
};

struct Rect {
  INT X = 0;
  INT Y = 0;
  INT Width = 0;
  INT Height = 0;
};

struct Color {
  ARGB Argb = 0xFF000000u;
  static constexpr ARGB White = 0xFFFFFFFFu;
  Color() = default;
  explicit Color(ARGB argb) : Argb(argb) {}
  uint8_t GetAlpha() const { return static_cast<uint8_t>(Argb >> 24); }
};

// A span of characters of a string whose room a measurement reports.
struct CharacterRange {
  INT First = 0;
  INT Length = 0;
};

}  // namespace Gdiplus
