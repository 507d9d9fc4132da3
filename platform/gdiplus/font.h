// A font: one face of a family at a pixel size and style, with the pixel metrics text layout uses
// and the outlines of single characters, fitted to the grid for one-bit or antialiased drawing.
#pragma once

#include <cstdint>
#include <memory>

#include "platform/gdiplus/font_family.h"
#include "platform/gdiplus/gdiplus_types.h"
#include "platform/gdiplus/logfont.h"

namespace Gdiplus {

// One character laid out on the pixel grid, in pixels relative to its pen position on the
// baseline (y grows downwards). The coverage stays valid until the font loads another glyph.
struct GlyphRaster {
  INT advance26_6 = 0;  // pen movement, 1/64 pixel
  INT inkLeft = 0;      // ink box: left, right, top (negative: above the baseline), bottom
  INT inkRight = 0;
  INT inkTop = 0;
  INT inkBottom = 0;
  bool hasInk = false;
  // Coverage, only when rendered: rows x width, 0..255 per pixel.
  INT left = 0;  // first column of the coverage, from the pen
  INT top = 0;   // first row of the coverage, from the baseline
  INT width = 0;
  INT rows = 0;
  INT pitch = 0;
  bool packedBits = false;  // one bit per pixel, most significant first
  const uint8_t* coverage = nullptr;
};

// Made on any thread; drawn and measured by one thread at a time (loading a glyph uses the face).
class Font {
 public:
  // A font of `family` whose em is `emSize` pixels; `style` is a FontStyle combination.
  Font(const FontFamily* family, REAL emSize, INT style = FontStyleRegular, Unit unit = UnitPixel);
  // The font a logical-font record names: its face (the generic sans-serif family when the face
  // does not exist), its height in pixels as the em (a negative height is the character height,
  // so its magnitude is taken), bold above weight 500, italic, underline and strikeout.
  explicit Font(const LOGFONTA& key);
  ~Font();
  Font(const Font&) = delete;
  Font& operator=(const Font&) = delete;

  Status GetLastStatus() const { return status_; }
  REAL GetSize() const { return emSize_; }
  INT GetStyle() const { return style_; }

  // Pixel metrics of the size: from the top of the line to the baseline, and from line to line.
  INT Ascent() const;
  INT LineSpacing() const;

  // Lays out one character, with its coverage when `render` is set; false when the face cannot
  // load it. `oneBit` fits the outline for one-bit drawing and renders one bit per pixel. Without
  // `gridFit` an antialiased outline is taken as designed, unhinted: its edges then fall between
  // pixels, and loading it costs a third as much (one-bit outlines are always fitted).
  bool LoadGlyph(char32_t character, bool oneBit, bool render, GlyphRaster* out,
                 bool gridFit = true) const;

 private:
  struct Face;
  void Open(const FontFamily& family);

  REAL emSize_ = 0;
  INT style_ = FontStyleRegular;
  Status status_ = Ok;
  std::unique_ptr<Face> face_;
};

}  // namespace Gdiplus
