// The pulsing hover highlight that every button group shares: one oscillator and one translucent
// rectangle, laid over whichever button is drawn highlighted, so at most one pulses at a time.
#pragma once

#include <array>

#include "menu2/buttons.h"
#include "menu2/widget_utilities.h"

namespace orvane {

struct hover_highlight_t {
  wave_t wave{true, false, 2.0, 0.0, 0.0f};
  double last_advance = 0.0;  // seconds
  image_quad_t quad;
  std::array<float, 4> laid_over{NAN, NAN, NAN, NAN};
};
hover_highlight_t& hover_highlight();

inline constexpr D3DCOLOR kHoverHighlightColour = 0x604040A0;

// A new hover starts the pulse from full strength.
void restart_hover_highlight();
// Advances the pulse by the time since the last draw (at most a quarter second) and draws the
// rectangle over the button's current image.
void draw_hover_highlight(button_t& button);

}  // namespace orvane
