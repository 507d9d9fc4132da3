// The glyph draw routine of message text and the text cursor that follows the last glyph laid
// out. A glyph goes into "MSG" twice: as a grey mask, thickened one pixel up and left, that the
// mask planes darken the screen with, and in its colour in the lower half for the word plane.
#include <cstring>
#include <string>

#include "media/fonts/d3d_font.h"
#include "media/planes/d3d_plane.h"
#include "scenario/backlog.h"
#include "scenario/message_layout.h"
#include "scenario/message_metrics.h"
#include "scenario/message_window.h"

namespace {

constexpr uint32_t kMaskColor = 0xFFC0C0C0;
// Where the mask is drawn, relative to the glyph.
constexpr int32_t kMaskOffsets[4][2] = {{0, 0}, {-1, -1}, {-1, 0}, {0, -1}};

}  // namespace

void DrawMessageGlyphs(int32_t x, int32_t y, D3DFont* font, uint32_t color, const char* text) {
  if (font == nullptr || text == nullptr) return;
  LayoutMessageWindow();
  // Text longer than a line is drawn as far as a line reaches.
  std::string cut;
  if (strnlen(text, kMessageLineLimit + 1) > kMessageLineLimit) {
    cut.assign(text, kMessageLineLimit);
    text = cut.c_str();
  }
  font->colour = kMaskColor;
  for (const auto& offset : kMaskOffsets) font->Draw(text, x + offset[0], y + offset[1], false);
  font->colour = color;
  font->Draw(text, x, y + CurrentMessageMetrics().HalfHeight(), true);
}

void SetTextCursor(const D3DFont* font, int32_t x, int32_t y, std::string_view text) {
  if (font == nullptr || BacklogWindowExists()) return;
  const double columns = static_cast<double>(text.size() / 2) + 0.75;
  TheMessageState.textCursor = {static_cast<int32_t>(columns * font->cellWidth + x),
                                y + static_cast<int32_t>(font->lineHeight)};
}

std::array<int32_t, 2> GetTextCursorScreen() {
  const MessageState& s = TheMessageState;
  if (s.textDrawPoint[0] == kTextDrawPointUnset || s.textDrawPoint[1] == kTextDrawPointUnset)
    return s.textCursor;
  // The planes are moved so that the line origin (inset, inset + R) lands on the draw point.
  const MessageMetrics m = CurrentMessageMetrics();
  const int32_t shiftX =
      static_cast<int32_t>(s.textDrawPoint[0] * m.canvasScale + m.letterbox.left) - m.Inset();
  const int32_t shiftY =
      static_cast<int32_t>(s.textDrawPoint[1] * m.canvasScale + m.letterbox.top) - m.Inset() -
      m.rubySize;
  float wordX = static_cast<float>(m.letterbox.left) - 0.5f;
  float wordY = static_cast<float>(m.top) - 0.5f;
  if (const D3DPlane* word = MessageTextPlanes()[kMsgWordPlane]) {
    wordX = word->position[0];
    wordY = word->position[1];
  }
  return {s.textCursor[0] + shiftX - static_cast<int32_t>(wordX),
          s.textCursor[1] + shiftY - static_cast<int32_t>(wordY)};
}
