// Treasure boxes: placed on a cell by the stage, or at the spots a field's side document names for
// a key, the whole part of a count for sure and its fraction as a chance.
#include <algorithm>
#include <stdexcept>

#include "battle/errors.h"
#include "battle/mode/battle_system.h"
#include "battle/mode/stage_counts.h"
#include "battle/random_shuffle.h"
#include "core/log.h"
#include "core/random.h"
#include "gamedata/race_tables.h"

namespace orvane::battle {

namespace {

constexpr float kBoxMarkerSize = 1.6f;

// The cast gives null both for a unit with no additional data and for one carrying another kind,
// so a null result doubles as the test that a unit is not a treasure box.
system_t::abditory_t* treasure_of(const unit_t& unit) {
  return dynamic_cast<system_t::abditory_t*>(unit.additional.get());
}

// The box standing on the cell, when one does.
std::shared_ptr<unit_t> box_on(units_t& units, point_t cell) {
  units_iteration_t iteration(units);
  for (const std::shared_ptr<unit_t>& unit : units.units()) {
    if (unit->cell == cell && treasure_of(*unit) != nullptr) return unit;
  }
  return nullptr;
}

// The spots of the key on every loaded field, in field order, shuffled twice: for a key whose
// fields an earlier stage load brought.
std::vector<treasure_spot_t> spots_of_loaded_fields(const system_t::fields_t& fields,
                                                    const std::string& key) {
  std::vector<treasure_spot_t> spots;
  for (const auto& [number, field] : fields) {
    const auto* battle_field = dynamic_cast<const battle::field_t*>(field.get());
    if (battle_field == nullptr) continue;
    const auto cells = battle_field->treasure_spots.find(key);
    if (cells == battle_field->treasure_spots.end()) continue;
    // Just the field number and cell are kept. The key of the inner entry is dropped, so a taken
    // spot cannot be traced back to it.
    for (const auto& [spot, cell] : cells->second) spots.push_back({number, cell});
  }
  // Both passes draw from the shared generator: four spots take three draws a pass, six in all.
  // Dropping a pass would change this order and every later draw of the battle.
  random_shuffle_shared(spots.begin(), spots.end());
  random_shuffle_shared(spots.begin(), spots.end());
  return spots;
}

}  // namespace

// The rows are looked up before anything is changed, so a missing one throws with no box reserved
// or placed, even when the field is not the current one.
void system_t::add_abditory(int32_t field_id, point_t cell, const treasure_contents_t& contents) {
  battle::field_t& field = loaded_field(field_id);
  const raceinf_t* race = find_raceinf(RACE_TreasureBox);
  if (race == nullptr) throw std::runtime_error("no race info.");
  const unitinf_t* unit_row = find_unitinf(RACE_TreasureBox);
  if (unit_row == nullptr) throw std::runtime_error("no unit info.");
  const enemyinf_t* enemy = find_enemyinf(RACE_TreasureBox);
  if (enemy == nullptr) throw std::runtime_error("no enemy info.");
  // Only the current field gets a unit and a marker at once. For another field the cell and
  // contents are just noted on that field.
  if (current_field.get() != &field) {
    field.reserved_boxes.emplace(cell, contents);
    return;
  }
  // A cell holds one box. Further contents for the same cell join the box already there, which
  // avoids a second unit and a second marker.
  if (const std::shared_ptr<unit_t> box = box_on(field.units, cell)) {
    treasure_of(*box)->contents.push_back(contents);
    return;
  }
  const std::shared_ptr<unit_t> box =
      unit_t::construct_enemy(this, unit_row, race, enemy, 1, false, false, false);
  if (!box) return;
  box->move_to_field(current_field, cell);
  box->facing = 0;
  box->set_facing(0, true);
  auto treasure = std::make_unique<abditory_t>();
  treasure->contents.push_back(contents);
  // The contents are attached before the box joins the field's units, because box_on recognises a
  // box by them.
  box->additional = std::move(treasure);
  field.units.add(box);
  // The marker event is tied to this box; unit_left erases the box markers that point at the unit
  // leaving.
  field.events.push_back(make_box_marker_event(field, *box, cell, kBoxMarkerSize));
}

void system_t::add_random_abditories(const std::string& key, float count,
                                     const treasure_contents_t& contents, spot_lists_t& spots,
                                     open_cell_lists_t& open_cells) {
  // A bounded count of 2.3 runs three rounds, with left at 2.3, 1.3 and 0.3, the last being the
  // chance round. Unlike add_stashes, the draws for the count alternate with those for picking
  // spots, so splitting the loop would change the random sequence.
  for (float left = bounded_stage_count(count, "random treasure"); left > 0; left -= 1) {
    if (!place_one_more(left)) continue;
    const treasure_spot_t spot = pick_abditory_spot(key, spots, open_cells);
    if (spot.field != -1) add_abditory(spot.field, spot.cell, contents);
  }
}

treasure_spot_t system_t::pick_abditory_spot(const std::string& key, spot_lists_t& spots,
                                             open_cell_lists_t& open_cells) {
  // The list for a key is built at most once per spots container. An empty list stays stored too,
  // so later calls go straight to the fallback.
  auto [entry, made] = spots.try_emplace(key);
  std::vector<treasure_spot_t>& list = entry->second;
  if (made) list = spots_of_loaded_fields(fields, key);
  // Spots are taken from the back. One whose field is gone or refuses random treasure is passed
  // over but stays in the list.
  for (auto spot = list.rbegin(); spot != list.rend(); ++spot) {
    const auto found = fields.find(spot->field);
    const auto* field =
        found != fields.end() ? dynamic_cast<battle::field_t*>(found->second.get()) : nullptr;
    if (field == nullptr || field->no_random_treasure) continue;
    const treasure_spot_t taken = *spot;
    // A reverse iterator's base lies one past its element, hence the step before converting: for
    // the last of three spots, base is the end and the stepped base is index 2. The spot is copied
    // first because erasing invalidates it.
    list.erase(std::next(spot).base());
    return taken;
  }
  GetLogStream() << "warning: The " << key << " is not already installed." << std::endl;
  std::vector<const battle::field_t*> allowed, loaded;
  for (const auto& [number, field] : fields) {
    const auto* battle_field = dynamic_cast<const battle::field_t*>(field.get());
    if (battle_field == nullptr) continue;
    loaded.push_back(battle_field);
    if (!battle_field->no_random_treasure) allowed.push_back(battle_field);
  }
  // Fields that refuse random treasure are used only when every loaded battle field refuses it.
  const std::vector<const battle::field_t*>& pool = allowed.empty() ? loaded : allowed;
  // Field -1 tells add_random_abditories to skip this box, and returning here also keeps the
  // modulo below from dividing by zero.
  if (pool.empty()) return {-1, {}};
  const battle::field_t& field = *pool[NextRandom() % pool.size()];
  return {field.number(), pick_open_cell(open_cells, field, "abditory")};
}

}  // namespace orvane::battle
