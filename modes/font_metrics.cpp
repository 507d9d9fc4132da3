/*
 * Snaps a requested text size to whole pixels and derives the line pitch from the snapped size,
 * not from the requested one.
 */
#include "modes/font_metrics.h"

#include "core/canvas.h"
#include "core/utilities.h"

namespace orvane::usual {

void font_metrics_t::set_size(float requested) {
  const auto scale = static_cast<float>(CanvasScale);
  pixel_size = static_cast<uint32_t>(RoundHalfEvenF(requested * scale));
  size = static_cast<float>(pixel_size) / scale;
  // Adding 0.5 before the truncating cast rounds to nearest: 22 pixels give 26.9, so 26.
  const auto pitch_pixels = static_cast<int32_t>(static_cast<float>(pixel_size) * 1.2f + 0.5);
  line_pitch = static_cast<float>(pitch_pixels) / scale;
}

}  // namespace orvane::usual
