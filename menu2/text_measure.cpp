// A memory context in text mapping mode with the font selected, used once and deleted.
#include "menu2/text_measure.h"

#include "platform/gdi/text_extent.h"

bool MeasureTextExtent(const LOGFONTA& font, std::string_view text, SIZE* extent) {
  *extent = SIZE{0, 0};
  HFONT gdiFont = CreateFontIndirectA(&font);
  if (gdiFont == nullptr) return false;
  HDC dc = CreateCompatibleDC(nullptr);
  HGDIOBJ previous = SelectObject(dc, gdiFont);
  SetMapMode(dc, MM_TEXT);
  GetTextExtentPoint32A(dc, text.data(), static_cast<int>(text.size()), extent);
  SelectObject(dc, previous);
  DeleteDC(dc);
  DeleteObject(gdiFont);
  return true;
}
