/*
 * Holds a unit's controller back until it may act, then tells it what changed. Each update checks
 * unit, field and battle, then the placement wait, and only then compares movement and skill use
 * with the remembered states and calls notice_changes before step. The states stand still while
 * held, so a move begun during the wait is reported in the first update after it.
 */
#include "battle/control/manipulator.h"

#include "battle/control/steering_checks.h"
#include "battle/mode/battle_system.h"
#include "battle/unit.h"

namespace orvane::battle {

namespace {

constexpr int32_t kTimedWait = 1, kKeyedWait = 2;

int32_t change_of(bool now, bool& remembered) {
  if (now == remembered) return 0;
  remembered = now;
  return now ? -1 : 1;
}

}  // namespace

manipulator_t::manipulator_t(unit_t& unit, const stageinf_t::wait_t& wait)
    : battle_(unit.system), unit_(&unit), active_(unit.on_active_field) {
  if (wait.kind != 0) wait_ = std::make_unique<stageinf_t::wait_t>(wait);
}

manipulator_t::~manipulator_t() = default;

void manipulator_t::update(double step) {
  if (unit_ == nullptr || !active_ || battle_ == nullptr || !battle_->running ||
      transition_running(*battle_))
    return;
  if (hold_for_wait(step)) return;
  const change_t changes = read_changes();
  notice_changes(changes);
  this->step(step, changes);
}

bool manipulator_t::hold_for_wait(double step) {
  if (!wait_) return false;
  if (unit_->is_hurt() || (wait_->kind != kTimedWait && wait_->kind != kKeyedWait)) {
    wait_.reset();
    return false;
  }
  // Once the key is 0, a keyed wait runs down its time like a timed one. With 0.5 left and steps
  // of 0.25, the second update already reaches step.
  if (wait_->kind == kKeyedWait && wait_->key != 0) return true;
  wait_->time -= static_cast<float>(step);
  if (wait_->time > 0.0f) return true;
  wait_.reset();
  return false;
}

change_t manipulator_t::read_changes() {
  return {change_of(unit_->is_moving(), was_moving_),
          change_of(unit_->skill.action != nullptr, had_skill_)};
}

void manipulator_t::clear_wait_keys() {
  if (wait_) wait_->key = 0;
}

void manipulator_t::release_wait(int32_t key) {
  if (wait_ && wait_->kind == kKeyedWait && wait_->key == key) wait_->key = 0;
}

}  // namespace orvane::battle
