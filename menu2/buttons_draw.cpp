// How a button group draws: the resting buttons first, then the hovered or pressed ones over them
// with the pulsing highlight where asked, then the owner's own drawing.
#include "media/graphic/render_guards.h"
#include "menu2/buttons.h"
#include "menu2/buttons_highlight.h"
#include "menu2/flat_quad_states.h"

namespace orvane {

void buttons_t::Draw() {
  const CallGuard guard(*this);
  if (!buttons.empty()) {
    const flat_quad_states_t states;
    for (button_t& b : buttons) {
      if (b.shown != 0 && b.state == kButtonNormal) b.current_image().draw(false);
    }
    const uint32_t both = kButtonHighlight | kButtonHighlightInDraw;
    for (button_t& b : buttons) {
      if (b.shown == 0 || b.state == kButtonNormal) continue;
      b.current_image().draw(false);
      if ((b.flags & both) == both) draw_hover_highlight(b);
    }
  }
  if (on_after_draw) {
    // The owner starts with no texture bound; the one bound before comes back after.
    const graphic::texture_guard_t stage(0);
    on_after_draw(*this);
  }
}

void buttons_t::draw_flagged() {
  const flat_quad_states_t states;
  for (button_t& b : buttons) {
    if (b.shown != 0 && (b.flags & kButtonHighlight) != 0 && b.state != kButtonNormal)
      draw_hover_highlight(b);
  }
}

}  // namespace orvane
