// The tick's running action: its clock, its end once the skin's motion is over (or earlier when a
// pending action may break it off), the next action of its combo, its follow-up motion and the end
// that restores what it changed; then the order a confused unit holds back.
#include "battle/unit.h"
#include "battle/units/action_aim.h"
#include "battle/units/action_gates.h"
#include "battle/units/skin/skin.h"
#include "battle/units/status_effects.h"
#include "battle/units/unit_actions.h"
#include "battle/units/unit_motion.h"
#include "battle/units/unit_orders.h"
#include "battle/units/unit_tick.h"
#include "gamedata/action_tables.h"
#include "gamedata/item_effect_type.h"

namespace orvane::battle {

namespace {

constexpr uint32_t kRunningSkillInterruptible = 0x10000;
constexpr uint32_t kAimsAgain = 0x20000;

bool skin_playing(const unit_t& unit) { return unit.body.skin && unit.body.skin->playing; }

bool skill_finished(const unit_t& unit) {
  if (!skin_playing(unit)) return true;
  return unit.path.pending_action != nullptr &&
         (unit.skill.action->flags & kRunningSkillInterruptible) != 0 && can_interrupt(unit);
}

// A paralysed unit starts no further action of its combo; the paralysis runs without the action.
void hold_combo_while_paralysed(unit_t& unit) {
  if (!unit.status_active(item_effect_type::paralyze)) return;
  const actioninf_t* action = std::exchange(unit.skill.action, nullptr);
  update_paralysis(unit, 0.0);
  unit.skill.action = action;
  if (unit.status.paralysis && unit.status.paralysis->paralysed) unit.skill.combo_requests = 0;
}

// The next action of the combo starts when one was requested; true when it started.
bool start_next_in_chain(unit_t& unit) {
  unit_t::skill_state_t& skill = unit.skill;
  if (skill.combo_done >= skill.combo_requests || skill.action == nullptr) return false;
  ++skill.combo_done;
  const actioninf_t* next = find_actioninf(skill.action->follow_up);
  if (next == nullptr) return false;
  apply_facing_request(unit);
  point_t cell = skill.cell;
  int32_t direction = skill.direction;
  if ((next->flags & kAimsAgain) != 0) {
    const prepared_aim_t aim = prepare_action_aim(unit, next, true);
    if (aim.turned) {
      cell = aim.cell;
      direction = aim.facing;
    }
  }
  if (begin_action(unit, cell, next, direction)) return true;
  skill.combo_done = skill.combo_requests;
  return false;
}

bool start_follow_up_motion(unit_t& unit) {
  unit_t::skill_state_t& skill = unit.skill;
  if (skill.follow_up == 0 || skill.action->second_motion == -1 || unit.death_pending) return false;
  if (!play_motion(unit, skill.action->second_motion, false)) return false;
  skill.follow_up = 0;
  return true;
}

void end_skill(unit_t& unit) {
  unit_t::skill_state_t& skill = unit.skill;
  play_motion(unit, unit.body.idle_motion, true);
  skill.serial = 0;
  skill.action = nullptr;
  skill.chain_action = nullptr;
  skill.real_elapsed = 0.0;
  skill.events.clear();
  skill.post_actions.reset();
  release_skill_effects(unit);
  apply_facing_request(unit);
  unit.time_since_action = 0.0;
}

void apply_confusion_order(unit_t& unit) {
  unit_t::confusion_t* confusion = unit.status.confusion.get();
  if (unit.skill.action != nullptr || confusion == nullptr || !confusion->order_pending ||
      !unit.status_active(item_effect_type::confuse))
    return;
  const unit_t::path_t& held = confusion->saved_order;
  const order_record_t order{.active = held.active,
                             .target = held.target,
                             .cell = held.cell,
                             .mode = held.mode,
                             .pending_action = held.pending_action,
                             .flags = held.attack_flags};
  confusion->order_pending = false;
  apply_order(unit, order);
}

void advance_skill(unit_t& unit, unit_step_t& step) {
  unit_t::skill_state_t& skill = unit.skill;
  skill.elapsed += step.motion_step();
  const bool finished = skill_finished(unit);
  if (finished && skill.follow_up != 0) run_closing_hit_events(unit);
  if (skill.action == nullptr) return;
  if (finished || skill.follow_up == 0) {
    hold_combo_while_paralysed(unit);
    if (start_next_in_chain(unit)) return;
  }
  if (!finished || skill.action == nullptr || start_follow_up_motion(unit)) return;
  end_skill(unit);
}

}  // namespace

void apply_facing_request(unit_t& unit) {
  if (unit.facing_req < 0) return;
  unit.set_facing(unit.facing_req, unit.facing_req_now, true);
}

void advance_running_skill(unit_t& unit, unit_step_t& step) {
  if (unit.skill.action != nullptr) advance_skill(unit, step);
  apply_confusion_order(unit);
}

}  // namespace orvane::battle
