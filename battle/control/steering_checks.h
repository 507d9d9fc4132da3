// What the player's steering asks of the battle's screen: whether a field change is under way, and
// whether the cursor rests on the command bar or item box or inside the field's view.
#pragma once

#include "battle/mode/battle_system.h"

namespace orvane::battle {

inline bool transition_running(const system_t& battle) {
  return battle.link_transition && battle.link_transition->state != link_transition_t::done;
}

inline bool cursor_on_hud(system_t& battle) {
  return battle.hud_hit({battle.input.cursor_x, battle.input.cursor_y});
}

// Inside the letterboxed screen the field is drawn in.
bool cursor_on_field(const system_t& battle);

}  // namespace orvane::battle
