#include "menu2/balloon_fonts.h"

#include "core/canvas.h"
#include "core/utilities.h"
#include "media/fonts/d3d_font.h"

namespace orvane {

namespace {

// Ties go to the even number: at scale 1.125, 12 pixels become 13.5 and then 14, while 20 become
// 22.5 and then 22.
int32_t ScaledHeight(double pixels) {
  return static_cast<int32_t>(RoundHalfEven(CanvasScale * pixels));
}

}  // namespace

int32_t balloon_main_font_height() { return ScaledHeight(20.0); }
int32_t balloon_small_font_height() { return ScaledHeight(12.0); }

SharedFont balloon_main_font() {
  return GetSharedFont(balloon_main_font_height(), kInterfaceFaceGothic, true);
}

// The unrounded height decides antialiasing: at scale 1.3 the font is 15.6, so 16 pixels high, yet
// not antialiased.
SharedFont balloon_small_font() {
  return GetSharedFont(balloon_small_font_height(), kInterfaceFaceGothic,
                       CanvasScale * 12.0 >= 16.0);
}

int32_t text_width(const SharedFont& font, const std::string& text) {
  if (font == nullptr || text.empty()) return 0;
  int32_t width = 0, height = 0;
  font->GetTextExtent(text.c_str(), &width, &height);
  return width;
}

void draw_text(const SharedFont& font, D3DCOLOR colour, const std::string& text, int32_t x,
               int32_t y) {
  if (font == nullptr) return;
  // This changes the shared font itself, so the colour stays set for its other holders.
  font->colour = colour;
  font->Draw(text.c_str(), x, y, true);
}

}  // namespace orvane
