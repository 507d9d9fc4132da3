/*
 * Connects a dialog's phases with their owner and widgets: ending and drawing are passed to the
 * owner, if there is one, while activation is kept in flags.
 */
#include "modes/phase.h"

#include "modes/dialog.h"

namespace orvane::usual {

void phase_t::end(int32_t value) {
  if (owner != nullptr) owner->on_phase_end(*this, value);
}

void phase_t::set_active(bool is_active, bool is_in_top_group) {
  active = is_active;
  in_top_group = is_in_top_group;
}

drawable_phase_t::drawable_phase_t(dialog_t* owner)
    : phase_t(owner), widget(std::make_shared<widget_t>(this)) {
  if (owner != nullptr) owner->reset_input();
  widget->NewTopGroup();
}

// Others may still share the widget; its Draw returns early on a null phase instead of reaching a
// destroyed one.
drawable_phase_t::~drawable_phase_t() { widget->phase = nullptr; }

void drawable_phase_t::set_active(bool is_active, bool is_in_top_group) {
  if (is_active) widget->RaiseGroup(false);
  phase_t::set_active(is_active, is_in_top_group);
}

void drawable_phase_t::draw() {
  if (owner != nullptr) owner->draw_phase(*this);
}

buttonable_phase_t::buttonable_phase_t(dialog_t* owner)
    : drawable_phase_t(owner), buttons(buttons_t::create({})) {}

}  // namespace orvane::usual
