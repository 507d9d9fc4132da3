// `orvane::usual::font_metrics_t`: a dialog's text size, in whole screen pixels and in canvas units,
// with the line pitch derived from it.
#pragma once

#include <cstdint>

namespace orvane::usual {

struct font_metrics_t {
  // The size in canvas units becomes whole pixels at the screen's scale (halves to even); the size
  // and the pitch (1.2 lines, rounded) are then given back in canvas units.
  void set_size(float size);

  uint32_t pixel_size = 0;
  float size = 0.0f;
  float line_pitch = 0.0f;
};

}  // namespace orvane::usual
