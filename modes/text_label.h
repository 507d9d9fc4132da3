// `orvane::usual::text_label_t`: a text whose drawn position keeps an alignment to its base
// position, measured again only when the text changes.
#pragma once

#include <cstdint>
#include <string>

#include "menu2/shared_font.h"
#include "modes/dialog_text.h"

namespace orvane::usual {

class text_label_t {
 public:
  // Aligned to the right and bottom edges until the owner says otherwise.
  text_label_t(SharedFont font, text_position_t position);

  // A text equal to the one shown changes nothing.
  void set_text(const std::string& text);

  int32_t base_x;
  int32_t base_y;
  SharedFont font;
  int32_t horizontal = 1;
  int32_t vertical = 1;
  int32_t drawn_x = 0;
  int32_t drawn_y = 0;
  std::string text;
};

}  // namespace orvane::usual
