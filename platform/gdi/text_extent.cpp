// The measuring context and its fonts, on the glyph library's faces.
#include "platform/gdi/text_extent.h"

#include <cmath>
#include <cstdlib>
#include <memory>

#include "platform/gdiplus/font.h"
#include "platform/text/cp932.h"

// What an HFONT points to: the record is kept beside the face because measuring reads its
// character set, width, weight and quality. The holder of the handle frees both with DeleteObject.
struct HFONT__ {
  LOGFONTA key{};
  std::unique_ptr<Gdiplus::Font> face;
};

namespace {

struct MeasuringContext {
  HFONT font = nullptr;
  int mode = MM_TEXT;
};

MeasuringContext* ContextOf(HDC dc) { return reinterpret_cast<MeasuringContext*>(dc); }

int32_t MagnitudeOf(int32_t value) { return static_cast<int32_t>(std::abs(int64_t{value})); }

// The pen advance of a double-byte character, as the glyph fonts lay out their cells: twice the
// character width (half the height when none is given), one more for a bold weight.
double CellWidth(const LOGFONTA& key) {
  // With no width given, a height of -16 yields 8 and so a cell of 16, or 17 when bold; a height
  // of -15 yields 7 and a cell of 14.
  const int32_t width = key.lfWidth != 0 ? MagnitudeOf(key.lfWidth) : MagnitudeOf(key.lfHeight) / 2;
  return 2.0 * width + (key.lfWeight == FW_BOLD ? 1 : 0);
}

double SingleByteAdvance(const HFONT__& font, unsigned char byte) {
  // Kept fractional: half of a bold 17-pixel cell is 8.5, so two single-byte characters stay as
  // wide as one double-byte character.
  if (font.key.lfCharSet == SHIFTJIS_CHARSET) return CellWidth(font.key) / 2.0;
  Gdiplus::GlyphRaster glyph;
  const bool oneBit = font.key.lfQuality == NONANTIALIASED_QUALITY;
  if (!font.face->LoadGlyph(static_cast<char32_t>(byte), oneBit, false, &glyph)) return 0;
  return glyph.advance26_6 / 64.0;
}

int32_t CellHeight(const HFONT__& font) {
  if (font.key.lfHeight > 0) return font.key.lfHeight;
  return font.face->LineSpacing();
}

}  // namespace

HFONT CreateFontIndirectA(const LOGFONTA* font) {
  if (font == nullptr) return nullptr;
  auto made = std::make_unique<HFONT__>();
  made->key = *font;
  made->key.lfFaceName[LF_FACESIZE - 1] = '\0';
  made->face = std::make_unique<Gdiplus::Font>(made->key);
  // On failure the unique_ptr frees the half-made font; past this point the caller owns it.
  if (made->face->GetLastStatus() != Gdiplus::Ok) return nullptr;
  return made.release();
}

HDC CreateCompatibleDC(HDC) { return reinterpret_cast<HDC>(new MeasuringContext); }

// The context only borrows the font, which must outlive its selection, and the handle is cast
// unchecked, so it must be a font.
HGDIOBJ SelectObject(HDC dc, HGDIOBJ object) {
  if (dc == nullptr) return nullptr;
  MeasuringContext* context = ContextOf(dc);
  HFONT previous = context->font;
  context->font = static_cast<HFONT>(object);
  return previous;
}

int SetMapMode(HDC dc, int mode) {
  if (dc == nullptr) return 0;
  const int previous = ContextOf(dc)->mode;
  ContextOf(dc)->mode = mode;
  return previous;
}

BOOL GetTextExtentPoint32A(HDC dc, const char* text, int length, SIZE* size) {
  if (dc == nullptr || size == nullptr || ContextOf(dc)->font == nullptr) return FALSE;
  const HFONT__& font = *ContextOf(dc)->font;
  const bool shiftJis = font.key.lfCharSet == SHIFTJIS_CHARSET;
  double width = 0;
  // Null text measures zero wide but still gets a height. A lead byte in the last position has no
  // partner and advances as a single byte.
  for (int i = 0; text != nullptr && i < length;) {
    const auto byte = static_cast<unsigned char>(text[i]);
    if (shiftJis && IsDBCSLeadByte(byte) && i + 1 < length) {
      width += CellWidth(font.key);
      i += 2;
      continue;
    }
    if (byte != '\n' && byte != '\r') width += SingleByteAdvance(font, byte);
    ++i;
  }
  // Truncated once, after summing: three bold half cells of 8.5 give 25.5, reported as 25.
  size->cx = static_cast<LONG>(width);
  size->cy = CellHeight(font);
  return TRUE;
}

BOOL DeleteObject(HGDIOBJ object) {
  // The cast back from void* is what lets the destructor run and release the face.
  delete static_cast<HFONT>(object);
  return object != nullptr ? TRUE : FALSE;
}

BOOL DeleteDC(HDC dc) {
  delete ContextOf(dc);
  return dc != nullptr ? TRUE : FALSE;
}
