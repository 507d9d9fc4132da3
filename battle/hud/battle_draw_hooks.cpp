// The battle's drawing slots: the head-up display's layer after the field mode's, the pause panel
// at the pause fade, bomb flashes and target squares inside the field's alpha2 and add passes, and
// the ground marks and target cursors once the field is drawn, and the units' shadows in the
// alpha2 pass.
#include "battle/hud/hud.h"
#include "battle/hud/marker_states.h"
#include "battle/mode/battle_field.h"
#include "battle/mode/battle_system.h"

namespace orvane::battle {

void system_t::draw_layer() {
  field::system_t::draw_layer();
  if (hud == nullptr) return;
  const layer_states_t states;
  hud->draw_layer();
}

void system_t::on_dim(float fade) {
  if (hud == nullptr) return;
  if (fade <= 0.0f) {
    hud->draw_pause(fade);
    return;
  }
  const layer_states_t states;
  hud->draw_pause(fade);
}

bool system_t::draw_pass_hook(const field::field_t& field, EMDLBLEND code, uint32_t flags) {
  if (flags == 0 && hud != nullptr && (code == MDLBLEND_ALPHA2 || code == MDLBLEND_ADD)) {
    const graphic::transform_guard_t field_world(D3DTS_WORLD, saved_world);
    if (code == MDLBLEND_ALPHA2) {
      hud->bomb_points.draw(*this);
      hud->markers.draw_ground(true);
    } else {
      hud->markers.draw_ground(false);
    }
  }
  return field::system_t::draw_pass_hook(field, code, flags);
}

void system_t::draw_overlays() {
  if (field_t* field = current_battle_field()) draw_unit_shadows(field->units);
}

void system_t::draw_world() {
  field::system_t::draw_world();
  if (hud == nullptr) return;
  hud->ground_marks.draw();
  hud->markers.draw_cursors(*this);
}

}  // namespace orvane::battle
