// Player control's part of the battle frame. Until the battle takes commands, an input step checks
// the typed debug words, lets the head-up display follow the pointer and drops the queued commands;
// the player has no main action to aim or cooldowns to run.
#include "battle/hud/hud_calls.h"
#include "battle/mode/battle_system.h"

namespace orvane::battle {

bool system_t::input_step(double) {
  check_debug_words(*this);
  follow_hud_pointer(*this);
  input.events.clear();
  return false;
}

void system_t::end_player_hold() {}

void system_t::advance_command_cooldowns(double) {}

std::optional<uint32_t> system_t::main_action_flags() const { return std::nullopt; }

std::vector<unit_t*> system_t::pick_units_under_cursor(int32_t) { return {}; }

}  // namespace orvane::battle
