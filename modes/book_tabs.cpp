/*
 * Starts each set of tab pictures at the canvas scale.
 */
#include "modes/book_tabs.h"

#include "core/canvas.h"

namespace orvane::usual {

tab_images_t::tab_images_t() : scale(static_cast<float>(CanvasScale)) {}

}  // namespace orvane::usual
