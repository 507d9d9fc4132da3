// The canvas placement values and the interface font's template.
#include "core/canvas.h"

#include <algorithm>
#include <cstring>
#include <string>

#include "platform/text/sjis_text.h"

int32_t UiScale = 20;
double CanvasScale = 1.0;
RECT LetterboxRect{0, 0, 1024, 576};
LOGFONTA UiFont = UiFontTemplate(20);

LOGFONTA UiFontTemplate(int32_t height) {
  LOGFONTA font{};
  font.lfHeight = height;
  font.lfWeight = FW_BOLD;
  font.lfCharSet = SHIFTJIS_CHARSET;
  font.lfQuality = ANTIALIASED_QUALITY;
  const std::string face = SjisText("ＭＳ ゴシック");
  // The name takes 13 bytes in Shift-JIS, so 14 are copied with the terminator; the bound keeps a
  // longer name from running past the 32 bytes of lfFaceName.
  std::memcpy(font.lfFaceName, face.c_str(), std::min(face.size() + 1, sizeof(font.lfFaceName)));
  return font;
}
