// The enemy behaviour's step: the target looked at on the search timer, the timers of decisions and
// actions run at the unit's quick rate, and the attack attempt with its fallbacks.
#include <algorithm>
#include <cfloat>
#include <cmath>

#include "battle/control/controller_rates.h"
#include "battle/control/enemy_manipulators.h"
#include "battle/control/unit_size.h"
#include "battle/field/field.h"
#include "battle/mode/player_unit.h"
#include "battle/unit.h"
#include "core/random.h"
#include "gamedata/action_records.h"

namespace orvane::battle {

namespace {

constexpr uint32_t kPositionByShape = 0x4;
constexpr uint32_t kQuickRetry = 0x40000000;
// Just above 0, it marks a skill as running without adding any noticeable time.
constexpr double kSmallestSkillTime = DBL_MIN;
constexpr double kAlertSeconds = 1.0;
constexpr double kArrivalShrink = 0.05;
constexpr double kRetrySeconds = 0.2;
constexpr float kCentreReach = 1.25f;
constexpr int32_t kOwnCellMode = 5;

// A unit that is acting now (its time since an action is then below 0), or acted within the last
// second, alerts the enemies around it.
bool acted_lately(const unit_t& unit) { return unit.time_since_action < kAlertSeconds; }

}  // namespace

std_manipulator_t::std_manipulator_t(unit_t& unit, const stageinf_t::wait_t& wait)
    : manipulator_t(unit, wait), pursued(unit.system) {
  const enemyinf_t* row = unit.enemy_row();
  position_by_shape = row != nullptr && (row->flags & kPositionByShape) != 0;
  search.unit = &unit;
  search.order_bit = NextRandom() & 1;
  actions = action_set_t::get(unit, 1.0);
}

void std_manipulator_t::notice_changes(const change_t& changes) {
  if (changes.skill != 1) return;
  chosen = nullptr;
  search.own_walk_count = -1;
}

default_manipulator_t::default_manipulator_t(unit_t& unit, const stageinf_t::wait_t& wait)
    : std_manipulator_t(unit, wait) {
  const enemyinf_t* row = unit.enemy_row();
  // A missing row or an interval of 0 or less falls back to 1, which keeps the timers from
  // expiring on each step.
  interval = row != nullptr && row->interval > 0.0f ? row->interval : 1.0;
  range = row != nullptr ? row->sight_range : 0.0f;
  alert_range = row != nullptr ? row->alert_range : 0.0f;
  // With a wait condition the ranges are unlimited; the search recognises FLT_MAX and skips the
  // distance test.
  if (wait_condition() != nullptr) range = alert_range = FLT_MAX;
}

// Holds do not add up: 2 seconds and then 3 leave 3, where two such delays would add 5.
void default_manipulator_t::hold(double seconds) { hold_time = std::max(hold_time, seconds); }

void default_manipulator_t::delay(double seconds) {
  attack_time += seconds;
  decision_time += seconds;
}

void default_manipulator_t::step(double step, change_t changes) {
  if (changes.skill == 1 && !unit_->is_moving()) unit_->order_move(unit_->cell, kOwnCellMode);
  if (changes.moving == 1) search_time = 0.0;
  search_time -= static_cast<double>(speed_rate(*unit_) * static_cast<float>(step));
  if (search_time <= 0.0) {
    // The next look comes after one to two intervals. The timer restarts even if the unit is
    // neither moving nor free, in which case this look is skipped.
    search_time = interval * (1.0 + RandomFloat());
    if (unit_->is_moving() || unit_->is_free()) look_for_target();
  }
  bool walk_ended = false;
  if (unit_->is_moving()) {
    was_walking = true;
  } else {
    // True only in the first step after a walk, because the flag is cleared right after.
    walk_ended = was_walking;
    was_walking = false;
  }
  const double x = static_cast<double>(quick_rate(*unit_) * static_cast<float>(step));
  if (skill_time > 0.0) {
    if (unit_->skill.action != nullptr) {
      skill_time += x;
    } else {
      // A finished skill pushes the next decision back by its running time beyond the first
      // second: 3.5 adds 2.5, while 0.8 adds nothing.
      if (skill_time - 1.0 > 0.0) decision_time += skill_time - 1.0;
      skill_time = 0.0;
    }
  }
  // Arriving cuts both waits to a twentieth, so 2 seconds left become 0.1 and the unit can act
  // soon after its walk.
  if (walk_ended) {
    decision_time *= kArrivalShrink;
    attack_time *= kArrivalShrink;
  }
  // A hold freezes both timers. The step that uses it up does not run them, but a decision already
  // due can follow in that same step.
  if (hold_time > 0.0) {
    hold_time -= x;
  } else {
    decision_time -= x;
    attack_time -= x;
  }
  if (decision_time <= 0.0 && hold_time <= 0.0) {
    attempt_attack();
  } else if (unit_->acting) {  // performing a reaction or a revival; its own skills do not count
    // On top of the normal run above, this makes the timers go three times as fast during such a
    // performance, or twice as fast under a hold.
    decision_time -= 2.0 * x;
    attack_time -= 2.0 * x;
  }
}

void default_manipulator_t::look_for_target() {
  std::shared_ptr<unit_t> target = pursued.get();
  bool replaced = false;
  // A link that yields the unit itself is no target to walk to, so the player's unit takes its
  // place and the approach is told so.
  if (target.get() == unit_) {
    target = player_unit(battle_);
    replaced = true;
  }
  if (!target) return;
  const point_t d{target->cell.x - unit_->cell.x, target->cell.y - unit_->cell.y};
  // A target that acted lately is noticed from the alert range instead of the sight range, both
  // measured in cells.
  const float in_use = acted_lately(*target) ? alert_range : range;
  const auto dx = static_cast<float>(d.x), dy = static_cast<float>(d.y);
  if (in_use >= FLT_MAX || std::sqrt(dx * dx + dy * dy) <= in_use) {
    approach(target, d, replaced);
  } else if (unit_->is_moving()) {
    unit_->stop_walk();
  }
}

void default_manipulator_t::attempt_attack() {
  decision_time = interval * (1.0 + RandomFloat());
  if (attack_time > 0.0) {
    // Waiting at least until the attack timer ends avoids useless decisions: 3.0 left against a
    // new 1.4 gives 3.0.
    decision_time = std::max(attack_time, decision_time);
  } else if (may_attack()) {
    if (try_actions()) {
      search_time = 0.0;
      attack_time = interval * (1.5 + RandomFloat());
      retry = false;
    }
  } else if (unit_->acting) {
    // A decision blocked by a performance stays due, so it is tried again on the next step.
    decision_time = 0.0;
  }
  if (retry) decision_time = std::min(decision_time, kRetrySeconds);
}

bool default_manipulator_t::try_actions() {
  // The choice survives failed attempts and is tried first each time, until a skill change clears
  // it.
  if (chosen == nullptr) chosen = actions->choose(*unit_, nullptr, nullptr);
  const action_entry_t* first = chosen;
  if (try_action(*first)) return true;
  bool report = false;
  // The first action is excluded here, and asking for a report makes `choose` draw from the later
  // decks as well.
  const action_entry_t* second = actions->choose(*unit_, first, &report);
  if (try_action(*second)) return true;
  const actioninf_t* fallback = actions->default_entry.action;
  // The second choice may already have been the default entry, so an action that has just failed
  // is not tried again.
  if (fallback != nullptr && fallback != first->action && fallback != second->action &&
      try_action(actions->default_entry))
    return true;
  // Set here, cleared only by a success: a later first choice without the flag keeps it.
  if (first->action != nullptr && (first->action->flags & kQuickRetry) != 0) retry = true;
  return false;
}

bool default_manipulator_t::may_attack() const {
  if (!unit_->can_act()) return false;
  // Units of size class 2 and up must also stand near the middle of their cell. With cell x 4 the
  // middle is 4.5: a position of 5.5 is 1 away and passes, 6.0 is 1.5 away and does not.
  if (size_class(*unit_) < 2) return true;
  const auto field = unit_->get_field();
  if (!field) return true;
  const field::field_grid& grid = *field->grid();
  const D3DXVECTOR3 at = unit_->skin_position();
  const float u = (static_cast<float>(unit_->cell.x) + 0.5f) - (at.x - grid.origin_x) / grid.cell_x;
  const float v = (static_cast<float>(unit_->cell.y) + 0.5f) - (at.z - grid.origin_z) / grid.cell_z;
  return std::sqrt(u * u + v * v) <= kCentreReach;
}

bool default_manipulator_t::try_action(const action_entry_t& entry) {
  if (entry.action == nullptr) return false;
  if (const auto target = pursued.get()) {
    const bool supports = (entry.action->flags & 0x600) != 0;
    // Supporting actions want the unit's own side and the others the opposite one, where 1 is the
    // party's side. A pursued target of the wrong side is dropped before the search.
    const int32_t wanted = unit_->is_party ? (supports ? 1 : 2) : (supports ? 2 : 1);
    if (target->side != wanted) pursued.reset();
  }
  const auto [target, facing] = find_action_target(search, entry, pursued);
  if (!target) return false;
  if (unit_->is_moving()) unit_->cancel_action(true);
  // The walk and the order are gone from here on, even if the action then fails to start.
  unit_->clear_order();
  if (facing != -1) {
    unit_->facing = facing;
    unit_->facing_req = -1;
    unit_->set_facing(facing, true);
  }
  if (!unit_->start_action(entry.action->id, 0)) return false;
  skill_time = kSmallestSkillTime;
  return true;
}

}  // namespace orvane::battle
