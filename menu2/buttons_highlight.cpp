/*
 * Keeps one wave and one quad for all highlighted buttons; each draw advances the wave by the
 * elapsed time and uses its value as the quad's alpha.
 */
#include "menu2/buttons_highlight.h"

#include <algorithm>
#include <cfloat>

#include "core/utilities.h"

namespace orvane {

hover_highlight_t& hover_highlight() {
  static hover_highlight_t highlight;
  return highlight;
}

void restart_hover_highlight() {
  hover_highlight_t& h = hover_highlight();
  h.wave.phase = 0.0;
  h.wave.continuous = true;
  // Zero means stopped, and the draw would then skip advance_wave, so a tiny value gets it moving.
  if (h.wave.value == 0.0f) h.wave.value = FLT_MIN;
  h.last_advance = GetSeconds();
}

void draw_hover_highlight(button_t& button) {
  hover_highlight_t& h = hover_highlight();
  const double now = GetSeconds();
  const double step = std::clamp(now - h.last_advance, 0.0, 0.25);
  h.last_advance = now;
  if (h.wave.value != 0.0f) advance_wave(step, h.wave);
  const std::array<float, 4> over = button.current_image().bounds();
  // The corners start as NaN, which equals nothing, so the first draw builds the quad.
  if (over != h.laid_over) {
    h.laid_over = over;
    h.quad.set_solid(over[0], over[1], over[2], over[3], kHoverHighlightColour);
  }
  h.quad.set_alpha(h.wave.value);
  h.quad.draw(false);
}

}  // namespace orvane
