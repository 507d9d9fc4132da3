/*
 * Sorts units into the groups the battle counts and looks for. The tests narrow in steps: an enemy
 * kind is neither party nor special race, a stage target is also not variant2, and a unit that
 * counts as an enemy is also not on a field reached by redirect. Tests named remaining or present
 * ask counts_as_living, those named living or blocking ask is_alive. The functions taking units_t
 * hold a units_iteration_t for as long as they read the list.
 */
#include "battle/ai/unit_queries.h"

#include "battle/mode/battle_field.h"

namespace orvane::battle {

namespace {

bool is_enemy_kind(const unit_t& unit) { return !unit.is_party && !unit.is_special_race(); }

bool is_stage_target(const unit_t& unit) { return is_enemy_kind(unit) && !unit.is_variant2; }

bool reached_by_redirect(const unit_t& unit) {
  const auto field = std::dynamic_pointer_cast<battle::field_t>(unit.get_field());
  // A unit without a field, or on a field of another type, is taken as not redirected and so can
  // still count as an enemy.
  return field && field->reached_by_redirect;
}

// The unit behind an occupant of the grid; other occupants are none.
unit_t* as_unit(const std::shared_ptr<field::enter_occupant_t>& occupant) {
  return dynamic_cast<unit_t*>(occupant.get());
}

}  // namespace

bool unit_counts_as_enemy(const unit_t& unit) {
  return is_stage_target(unit) && !reached_by_redirect(unit);
}

bool is_living_party_unit(const unit_t& unit) { return unit.is_party && unit.is_alive(); }
bool is_remaining_box(const unit_t& unit) {
  return unit.counts_as_living() && !unit.is_party && unit.race_id() == RACE_TreasureBox;
}
bool is_remaining_enemy(const unit_t& unit) {
  return unit.counts_as_living() && is_enemy_kind(unit);
}
bool is_present_boss(const unit_t& unit) {
  return unit.counts_as_living() && unit.is_boss && is_enemy_kind(unit);
}
bool is_present_redirect_target(const unit_t& unit) {
  return unit.counts_as_living() && is_stage_target(unit);
}
bool is_present_plain_target(const unit_t& unit) {
  return unit.counts_as_living() && unit_counts_as_enemy(unit);
}
bool is_living_boss(const unit_t& unit) {
  return unit.is_alive() && unit.is_boss && is_enemy_kind(unit);
}
bool is_living_redirect_target(const unit_t& unit) {
  return unit.is_alive() && is_stage_target(unit);
}
bool is_living_plain_target(const unit_t& unit) {
  return unit.is_alive() && unit_counts_as_enemy(unit);
}
bool is_blocking_enemy(const unit_t& unit) {
  // How the field was reached is not asked, so a stage target on a redirected field blocks too
  // while on_active_field is set.
  return unit.is_alive() && unit.on_active_field && is_stage_target(unit);
}

bool any_unit(units_t& units, unit_test_t test) {
  units_iteration_t iteration(units);
  for (const auto& unit : units.units()) {
    if (unit && test(*unit)) return true;
  }
  return false;
}

int32_t count_ordinary_units(units_t& units) {
  units_iteration_t iteration(units);
  int32_t count = 0;
  for (const auto& unit : units.units()) {
    // Wider than unit_counts_as_enemy: variant2 units and those on redirected fields are counted
    // as well.
    if (unit && unit->is_alive() && is_enemy_kind(*unit)) ++count;
  }
  return count;
}

bool any_living_boss(units_t& units) {
  // Unlike is_living_boss this does not ask for an enemy kind, so is_boss alone decides among the
  // living.
  return any_unit(units, [](const unit_t& unit) { return unit.is_boss && unit.is_alive(); });
}

std::shared_ptr<unit_t> find_box_at(units_t& units, point_t cell) {
  units_iteration_t iteration(units);
  for (const auto& unit : units.units()) {
    // Life is not tested: a box that no longer counts as living is found for as long as it is in
    // the list.
    if (unit && unit->race_id() == RACE_TreasureBox && unit->cell == cell) return unit;
  }
  return nullptr;
}

std::shared_ptr<unit_t> find_unit_at_point(units_t& units, size_t start,
                                           const unit_hit_test_t& hit) {
  units_iteration_t iteration(units);
  const auto& list = units.units();
  for (size_t i = start; i < list.size(); ++i) {
    const auto& unit = list[i];
    if (!unit) continue;
    const int32_t race = unit->race_id();
    // These races are passed over before the hit test, both ends included: 850 and 899 are
    // skipped, 849 and 900 are tested.
    if (race == 209 || (race >= 850 && race <= 899)) continue;
    if (hit(*unit)) return unit;
  }
  return nullptr;
}

std::vector<std::shared_ptr<unit_t>> collect_cell_units(const field::enter_t& grid, point_t cell) {
  std::vector<std::shared_ptr<unit_t>> found;
  const auto* occupants = grid.cell_layer(cell, 0);
  if (occupants == nullptr) return found;
  for (const auto& held : *occupants) {
    const auto occupant = held.lock();
    unit_t* unit = as_unit(occupant);
    // The pointer stored shares the occupant's ownership while pointing at the unit, so the unit
    // stays alive for as long as the caller keeps the list.
    if (unit != nullptr && unit->is_alive() && !unit->is_party)
      found.push_back(std::shared_ptr<unit_t>(occupant, unit));
  }
  return found;
}

bool unit_sort_comparator_t::operator()(const std::shared_ptr<unit_t>& a,
                                        const std::shared_ptr<unit_t>& b) const {
  // The given unit sorts first whatever its state, and compared with itself it answers false, as a
  // strict ordering must. The rest go living before dead, then by falling hp: a dead given unit,
  // then 80, 30 and the other dead. Past this line both pointers are dereferenced, so neither may
  // be null.
  if (a.get() == given || b.get() == given) return a.get() == given && b.get() != given;
  if (a->is_alive() != b->is_alive()) return a->is_alive();
  return a->hp > b->hp;
}

}  // namespace orvane::battle
