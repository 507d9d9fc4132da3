// The timed non-hit events of a running action: effects at field points, sounds and voices, the
// camera, the screen fade, slow motion, hit stops, jumps, lunges, dashes and throws, the weapon model
// and the skill lock. What an event changes for the whole battle is kept in the skill's record of
// changes, so that the skill's end gives it back.
#pragma once

#include "battle/unit.h"

namespace orvane::battle {

// Carries out one due event; true when it stops the unit's clock for the rest of the step.
bool carry_out_skill_event(unit_t& unit, const unit_t::skill_event_t& event);

// The skill's record of changes, made on first use.
unit_t::skill_effects_t& skill_effects(unit_t& unit);

// The skin the battle's camera keeps to: the focused unit's.
std::shared_ptr<skin_t> battle_camera_target(const system_t& battle);

}  // namespace orvane::battle
