/*
 * Three tests read a unit's state and change nothing. Breaking off an action first accepts a
 * running skill whose row permits it, then falls back on the plain test for starting one.
 * Accepting a follow-up is separate: the unit must have stopped acting while its skill still holds
 * an action and a chain.
 */
#include "battle/units/action_gates.h"

#include "battle/unit.h"
#include "battle/units/unit_reactions.h"
#include "gamedata/btl_config.h"

namespace orvane::battle {

namespace {

constexpr double kReactionBeforeAction = 0.25;
constexpr uint32_t kInterruptible = 0x10000;
constexpr uint32_t kFirstChainWindow = 97;   // seconds in which a first follow-up is accepted
constexpr uint32_t kSecondChainWindow = 98;  // likewise once one was requested

bool interruptible_skill(const unit_t& unit) {
  const unit_t::skill_state_t& skill = unit.skill;
  // Requested follow-ups must be done first: one requested and none done refuses. The clock must
  // also have passed both the lock time and the first chain window.
  return skill.action != nullptr && skill.combo_requests <= skill.combo_done &&
         skill.elapsed >= skill.lock_time && (skill.action->flags & kInterruptible) != 0 &&
         skill.elapsed > btl_config_float(kFirstChainWindow, 0.0f);
}

bool names_follow_up(const actioninf_t* action) {
  return action != nullptr && action->follow_up != 0;
}

}  // namespace

bool can_start_action(const unit_t& unit) {
  if (!unit.is_alive() || unit.knocked || unit.body.height > 0.0f || unit.forced_move || unit.dying)
    return false;
  return !unit.acting ||
         (unit.action_kind == kDamageReaction && unit.reaction_elapsed >= kReactionBeforeAction);
}

bool can_interrupt(const unit_t& unit) {
  if (!unit.is_alive() || unit.dying || unit.victory_pose || unit.is_moving()) return false;
  if (interruptible_skill(unit)) return true;
  // An idle unit passes can_start_action too, so the acting test keeps out units with nothing to
  // break off.
  return unit.acting && can_start_action(unit);
}

bool can_chain(const unit_t& unit) {
  const unit_t::skill_state_t& skill = unit.skill;
  if (!unit.is_alive() || unit.dying || unit.acting || unit.victory_pose || unit.is_moving() ||
      skill.action == nullptr || !names_follow_up(skill.chain_action))
    return false;
  // The window follows the requests so far: none reads entry 97, one reads entry 98, and from two
  // on no input is accepted.
  if (skill.combo_requests == 0) return skill.elapsed < btl_config_float(kFirstChainWindow, 0.0f);
  if (skill.combo_requests == 1) return skill.elapsed < btl_config_float(kSecondChainWindow, 0.0f);
  return false;
}

}  // namespace orvane::battle
