// `draw_wrapped_text`: a text wrapped inside a box with the Japanese line-breaking rules (closing
// punctuation never begins a line, opening brackets never end one), line breaks ("\r", "\n", "\r\n"
// and the two characters "\n") and colour tags that carry over to the next line.
#pragma once

#include <cstdint>
#include <limits>
#include <string>
#include <string_view>
#include <vector>

#include "modes/line_meter.h"
#include "platform/d3d9/d3d9_types.h"

class D3DFont;

namespace orvane::usual {

// A line's text begins with the tag of the colour current where it starts (none for black).
struct wrapped_line_t {
  std::string text;
  int32_t y = 0;
};

struct wrap_box_t {
  int32_t left = 0;
  int32_t top = 0;
  int32_t right = 0;
  // A line that would end below the bottom is left out, and every line after it.
  int32_t bottom = std::numeric_limits<int32_t>::max();
};

// The lines of the text inside the box, measured by the meter over the same text. The text ends at
// a zero byte, as the font reads it.
std::vector<wrapped_line_t> wrap_text(std::string_view text, wrap_box_t box, line_meter_t& meter);

// The lines of the text as the font measures them: each step measured once where that is exact,
// else every line prefix.
std::vector<wrapped_line_t> wrap_text(std::string_view text, wrap_box_t box, const D3DFont& font);

// Draws the wrapped text from the box's top left, in opaque black until a tag says otherwise.
void draw_wrapped_text(std::string_view text, D3DFont& font, wrap_box_t box);

}  // namespace orvane::usual
