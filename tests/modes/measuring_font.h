// A glyph font that measures without a device: printable ASCII and double-byte widths of a
// Shift-JIS face (a single-byte character is half a cell), and a line height of 12.
#pragma once

#include <cstdint>

#include "media/fonts/d3d_font.h"

namespace modes_test {

inline constexpr int32_t kLineHeight = 12;

class measuring_font_t : public D3DFont {
 public:
  explicit measuring_font_t(uint32_t cell_width) {
    glyphs.assign(95, RECT{0, 0, 6, kLineHeight});
    cellWidth = cell_width;
    key.lfCharSet = SHIFTJIS_CHARSET;
  }
};

}  // namespace modes_test
