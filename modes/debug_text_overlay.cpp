// The text overlay of the developer display: a translucent band along the bottom of the canvas and
// the registry's text lines over it in green, in the debug font.
#include <cstring>

#include "core/canvas.h"
#include "media/fonts/d3d_font.h"
#include "modes/debug_draw_registry.h"
#include "modes/screen_quad.h"
#include "platform/text/sjis_text.h"

namespace orvane::system {

namespace {

constexpr D3DCOLOR kBandColour = 0x80000000;
constexpr D3DCOLOR kTextColour = 0xff00ff00;
constexpr int32_t kTextLeft = 1;

LOGFONTA debug_font_description() {
  LOGFONTA font{};
  font.lfHeight = 13;
  font.lfWidth = 0;
  font.lfWeight = FW_NORMAL;
  font.lfCharSet = SHIFTJIS_CHARSET;
  font.lfQuality = NONANTIALIASED_QUALITY;
  std::strncpy(font.lfFaceName, SjisText("ＭＳ ゴシック"), LF_FACESIZE - 1);
  return font;
}

}  // namespace

D3DFont* debug_draw_registry_t::debug_font() {
  if (D3DFont* kept = font_.Get()) return kept;
  if (font_failed_) return nullptr;
  D3DFont* font = nullptr;
  if (SUCCEEDED(D3D_CreateFont(&font, debug_font_description(), 256, 0))) {
    font_.Keep(font);
    return font;
  }
  // Not asked again: a font that could not be made now will not be made in the next frame.
  if (font != nullptr) font->Release();
  font_failed_ = true;
  return nullptr;
}

void debug_draw_registry_t::draw_text_overlay() {
  D3DFont* font = debug_font();
  if (font == nullptr) return;
  const auto line_height = static_cast<int32_t>(font->lineHeight);
  const RECT& canvas = LetterboxRect;
  screen_quad_t band = canvas_quad(kBandColour);
  const float top = static_cast<float>(canvas.bottom - line_height) - 2.5f;
  band[0].y = band[1].y = top;
  draw_screen_quad(band);

  const D3DCOLOR saved_colour = font->colour;
  font->colour = kTextColour;
  int32_t y = canvas.bottom - line_height;
  for (const auto& [key, text] : text_lines_) {
    font->Draw(text.c_str(), canvas.left + kTextLeft, y, false);
    y -= line_height;
  }
  font->colour = saved_colour;
}

}  // namespace orvane::system
