// The battle's outcome tests: a living party, treasure boxes or enemies left, and whether the stage
// is cleared by the boss, redirect or plain rule, each field's reservations tested before its units.
#include <climits>

#include "battle/ai/unit_queries.h"
#include "battle/mode/battle_system.h"

namespace orvane::battle {

namespace {

constexpr uint32_t kRandomEncounterBit = 0x2000000;

// Enemies reserved as random encounters do not hold the stage open: a key of 0x2000005 is passed
// over, while 0x5 counts as a target.
bool has_reserved_target(const battle::field_t& field) {
  for (const reserved_enemy_t& enemy : field.reserved_enemies)
    if ((enemy.race_key & kRandomEncounterBit) == 0) return true;
  return false;
}

bool has_reserved_boss(const battle::field_t& field) {
  for (const reserved_enemy_t& enemy : field.reserved_enemies)
    if (enemy.boss != 0) return true;
  return false;
}

bool holds_exit_link(const battle::field_t& field) {
  for (const event_t& event : field.events)
    if (event.type == event_link && event.data1 == INT_MIN) return true;
  return false;
}

}  // namespace

bool system_t::has_exit_link() { return any_field(holds_exit_link); }

// Without a current unit list the party counts as not alive.
bool system_t::party_alive() {
  return current_units != nullptr && any_unit(*current_units, is_living_party_unit);
}

bool system_t::boxes_remaining() {
  return any_field([](battle::field_t& field) {
    return !field.reserved_boxes.empty() || any_unit(field.units, is_remaining_box);
  });
}

// Counts every reservation, random encounters included, so enemies can remain on a stage that
// already passes the clearing test.
bool system_t::enemies_remaining() {
  return any_field([](battle::field_t& field) {
    return !field.reserved_enemies.empty() || any_unit(field.units, is_remaining_enemy);
  });
}

bool system_t::field_holds_targets(battle::field_t& field, bool on_defeat) {
  if (has_reserved_target(field)) return true;
  // The rule comes from the current field, not from the field being tested, so one pass over the
  // fields applies the same rule to each of them.
  const bool redirect =
      current_battle_field() != nullptr && current_battle_field()->reached_by_redirect;
  if (redirect)
    return any_unit(field.units,
                    on_defeat ? is_living_redirect_target : is_present_redirect_target);
  return any_unit(field.units, on_defeat ? is_living_plain_target : is_present_plain_target);
}

// A single field still holding a target is enough to keep the stage uncleared. On a defeat the
// living tests replace the present ones.
bool system_t::stage_cleared_by(bool on_defeat, bool boss_rule) {
  return !any_field([&](battle::field_t& field) {
    if (boss_rule)
      return has_reserved_boss(field) ||
             any_unit(field.units, on_defeat ? is_living_boss : is_present_boss);
    return field_holds_targets(field, on_defeat);
  });
}

// The boss rule needs both flags here, whereas the defeat test below reads boss_here from the
// current field and falls back to the plain or redirect rule without one.
bool system_t::stage_cleared() { return stage_cleared_by(false, boss_on_current && option_flag); }

bool system_t::stage_cleared_on_defeat() {
  const battle::field_t* field = current_battle_field();
  return stage_cleared_by(true, field != nullptr && field->boss_here);
}

bool system_t::request_outcome_check() {
  const bool no_exit = !has_exit_link();
  // The exit only matters for other quest kinds: kind 2 may ask for the check even with an exit
  // link. A refused request leaves end_check_request as it was.
  if (!(quest_kind_is_2() || no_exit) || !stage_cleared()) return false;
  end_check_request = -1;
  return true;
}

}  // namespace orvane::battle
