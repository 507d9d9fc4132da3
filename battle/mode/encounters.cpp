// Random encounters and ambushes: enemies of the races already present appear on a field's first
// entry, and on the redirect field the party meets enemies of every field's races.
#include <algorithm>
#include <cmath>

#include "battle/mode/battle_system.h"
#include "battle/mode/footprint_probe.h"
#include "battle/mode/spawn_counts.h"
#include "core/random.h"
#include "gamedata/race_tables.h"

namespace orvane::battle {

namespace {

constexpr uint32_t kRandomEncounterVariant = 2;
constexpr int32_t kCellTries = 10;
// The test in spawn_random_enemy is strict, so a cell exactly this far away is refused: an offset
// of 3 and 4 cells gives 5.0 and fails.
constexpr double kPlayerDistance = 5.0;  // cells

// Must hold before spawn_random_enemy runs: that method takes remainders by width and depth, and a
// zero there would be a division by zero.
bool has_cells(const battle::field_t& field) {
  const field::field_grid& grid = *field.grid();
  return grid.width > 0 && grid.depth > 0;
}

double encounters_cell_distance(point_t a, point_t b) {
  const double dx = static_cast<double>(a.x) - b.x, dy = static_cast<double>(a.y) - b.y;
  return std::sqrt(dx * dx + dy * dy);
}

// Races of every field, then those of the fields' plain reservations, ascending and once each.
std::vector<int32_t> ambush_races(const system_t::fields_t& fields) {
  std::vector<int32_t> races;
  for (const auto& [number, field] : fields) {
    const auto* battle_field = dynamic_cast<const battle::field_t*>(field.get());
    if (battle_field == nullptr) continue;
    for (int32_t race : battle_field->races) insert_sorted_unique(race, races);
  }
  for (const auto& [number, field] : fields) {
    const auto* battle_field = dynamic_cast<const battle::field_t*>(field.get());
    if (battle_field == nullptr) continue;
    for (const reserved_enemy_t& enemy : battle_field->reserved_enemies) {
      // Reserved bosses add no race here, so a race known just from a boss reservation cannot be
      // drawn for an ambush.
      if (enemy.boss == 0)
        insert_sorted_unique(static_cast<int32_t>(styled_race_id{enemy.race_key}.race()), races);
    }
  }
  return races;
}

// Up to three attempts an enemy, drawing its race each time; the number that stood.
int32_t spawn_random_enemies(system_t& battle, battle::field_t& field,
                             const std::vector<int32_t>& races, int32_t count) {
  int32_t spawned = 0;
  // With a count of 4 the loop makes at most 12 attempts and stops at the fourth success, so fewer
  // than asked may stand. A count of 0 or less draws nothing. The race list must not be empty,
  // since its size is the divisor of the draw.
  for (int32_t attempt = 0; attempt < 3 * count && spawned < count; ++attempt) {
    const int32_t race = races[NextRandom() % races.size()];
    if (battle.spawn_random_enemy(field, race, battle.odds.encounter_level)) ++spawned;
  }
  return spawned;
}

}  // namespace

// Tries one enemy at drawn cells and reports whether it was handed to add_enemy. A missing unit
// row gives false here, where add_enemy would throw, so the caller can simply draw another race.
bool system_t::spawn_random_enemy(battle::field_t& field, int32_t race, int32_t level) {
  const styled_race_id key =
      styled_race_id{static_cast<uint32_t>(race)}.plain().with_variant(kRandomEncounterVariant);
  const unitinf_t* info = find_unitinf(key.value);
  if (info == nullptr) return false;
  const int32_t facing = static_cast<int32_t>(NextRandom() & 7);
  const dummy_object_t probe(field::find_bound(info->bound));
  const field::field_grid& grid = *field.grid();
  const std::shared_ptr<unit_t>& player = player_control.unit();
  for (int32_t attempt = 0; attempt < kCellTries; ++attempt) {
    point_t cell;
    cell.x = static_cast<int32_t>(NextRandom() % static_cast<uint32_t>(grid.width));
    cell.y = static_cast<int32_t>(NextRandom() % static_cast<uint32_t>(grid.depth));
    // A refused cell uses up one of the tries. Without a player unit the distance is not tested.
    if (player && !(encounters_cell_distance(cell, player->cell) > kPlayerDistance)) continue;
    if (!probe.fits(*field.entry_grid(), cell)) continue;
    // The true beside the cell marks it as drawn, which puts the unit into field.random_units and
    // lets scatter_random_units move it later.
    add_enemy(key, level, false, field.number(), {}, {cell, true}, facing);
    return true;
  }
  return false;
}

// The odds are rolled first, but they are lowered and the quest is noted as mutated after at least
// one enemy stood. A roll that wins on a field without cells, races or room leaves both as they
// were.
bool system_t::roll_encounter(int32_t field_id) {
  if (!odds.encounter.roll(field_id)) return false;
  battle::field_t& field = loaded_field(field_id);
  if (!has_cells(field) || field.races.empty()) return false;
  const int32_t count = spawn_count(encounter_count_range(), RandomFloatClosed());
  if (spawn_random_enemies(*this, field, field.races, count) == 0) return false;
  odds.encounter.lower();
  if (quest != nullptr && quest->id > 0) user->mutated_quest.insert(quest->id);
  return true;
}

// Clears the field before drawing, so the enemies that stood there have lost their hit points even
// when the method then returns false.
bool system_t::spawn_ambush(int32_t field_id) {
  battle::field_t& field = loaded_field(field_id);
  if (!has_cells(field)) return false;
  clear_field_units(field);
  const std::vector<int32_t> races = ambush_races(fields);
  // No race anywhere leaves nothing to draw from.
  if (races.empty()) return false;
  const int32_t count = spawn_count(ambush_count_range(), RandomFloatClosed());
  return spawn_random_enemies(*this, field, races, count) > 0;
}

void system_t::clear_field_units(battle::field_t& field) {
  units_iteration_t iteration(field.units);
  for (const std::shared_ptr<unit_t>& unit : field.units.units()) {
    // Units stay in the list with their hit points at 0, and party members are passed over. The
    // minimum keeps the value from exceeding max_hp.
    if (!unit->is_party) unit->set_hp(std::min(unit->max_hp, 0.0f));
  }
}

}  // namespace orvane::battle
