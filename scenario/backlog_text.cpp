// The backlog's glyph routine and its rows of a recorded line.
#include "scenario/backlog_text.h"

#include <string>

#include "media/fonts/d3d_font.h"
#include "scenario/message_layout.h"

namespace {

// Draws backlog text as a shadow and a glyph pass, and splits a recorded line into rows. The alpha
// and slide are shared by later draws until they are set again, so they must be set before the
// text is drawn.
constexpr uint32_t kShadowColor = 0x101010;
constexpr uint32_t kRowColor = 0xFFFFFFFF;
constexpr int32_t kShadowDrop = 2;

uint32_t TextAlpha = 0xFF;
int32_t TextSlide = 0;

uint32_t WithAlpha(uint32_t color) { return (TextAlpha << 24) | (color & 0x00FFFFFF); }

}  // namespace

void SetBacklogTextFade(uint32_t alpha, int32_t slide) {
  TextAlpha = alpha & 0xFF;
  TextSlide = slide;
}

void DrawBacklogGlyphs(int32_t x, int32_t y, D3DFont* font, uint32_t color, const char* text) {
  if (font == nullptr || text == nullptr) return;
  // The shadow goes first so that the glyphs cover it. With y 100 and slide 5 it lands at 107 and
  // the glyphs at 95.
  font->colour = WithAlpha(kShadowColor);
  font->Draw(text, x, y + TextSlide + kShadowDrop, false);
  font->colour = WithAlpha(color);
  font->Draw(text, x, y - TextSlide, true);
}

int32_t LayOutBacklogLine(std::string_view line, int32_t x, int32_t y, int32_t rowAdvance,
                          D3DFont* font, GlyphDrawRoutine draw, std::vector<size_t>* rowEnds) {
  int32_t rows = 0;
  size_t consumed = 0;
  do {
    const size_t before = consumed;
    std::string row = LineIndent(line.substr(consumed), rows == 0);
    LayoutMessageLine(x, y + rowAdvance * rows, line.substr(consumed), consumed, row, kRowColor,
                      true, draw, font, false);
    ++rows;
    if (rowEnds != nullptr) rowEnds->push_back(consumed);
    // A row that consumed nothing would repeat forever. An empty line still counts as one row.
    if (consumed <= before) break;
  } while (consumed < line.size());
  return rows;
}
