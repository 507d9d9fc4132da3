/*
 * Turns a text, its font and its alignment into a drawn position; a changed base, font or
 * alignment takes effect only with the next different text.
 */
#include "modes/text_label.h"

#include <utility>

namespace orvane::usual {

text_label_t::text_label_t(SharedFont font, text_position_t position)
    : base_x(position.x), base_y(position.y), font(std::move(font)) {}

void text_label_t::set_text(const std::string& new_text) {
  if (new_text == text) return;
  text = new_text;
  drawn_x = base_x;
  drawn_y = base_y;
  if (!font) return;
  const text_offset_t offset = measure_text_offset(text.c_str(), *font, {horizontal, vertical});
  drawn_x += offset.dx;
  drawn_y += offset.dy;
}

}  // namespace orvane::usual
