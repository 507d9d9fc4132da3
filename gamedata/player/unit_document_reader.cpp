// Units as saved: level 1 on the curve of their player row, then the saved level and experience in
// the form present, the offsets, the equipment placed straight into its slots (no stock counter
// changes) and the titles without ownership checks.
#include "gamedata/player/unit_document_reader.h"

#include "gamedata/player/document_numbers.h"
#include "gamedata/race_tables.h"
#include "gamedata/resolved_item.h"

namespace orvane::usual {
namespace {

using j2b::array_t;
using j2b::value_t;

// Only this value of the variable selects the plus row; units read under any other value are
// stored with mode 0.
constexpr int32_t kPlusModeVariant = 2;

std::shared_ptr<unit_t> new_unit(user_t& user, const value_t& saved, int32_t plus_mode) {
  const std::optional<int32_t> race = member_int(saved, "race");
  if (!race) return nullptr;
  const raceinf_t* race_record = find_raceinf(*race);
  // The flag is or-ed into the race number for the player row only; the race row is looked up by
  // the plain number.
  const uint32_t player_id = static_cast<uint32_t>(*race) |
                             (plus_mode == kPlusModeVariant ? styled_race_id::kPlusMode : 0);
  const playerinf_t* player_record = find_playerinf(player_id);
  if (race_record == nullptr || player_record == nullptr) return nullptr;
  auto unit = std::make_shared<unit_t>();
  unit->race_record = race_record;
  unit->player_record = player_record;
  unit->plus_mode = plus_mode == kPlusModeVariant ? kPlusModeVariant : 0;
  // The user holds its units by shared pointer, so the way back must be weak, or neither would
  // ever be freed.
  unit->owner = user.weak_from_this();
  unit->level = unit_level_t::from_player(*player_record);
  return unit;
}

void read_level(unit_t& unit, const value_t& saved) {
  const std::optional<uint32_t> level = member_uint(saved, "level");
  const std::optional<uint32_t> exp = member_uint(saved, "exp");
  // With both numbers present, load keeps a saved level above the run's cap, up to the top level,
  // and fits the experience to it. With a cap of 50, a saved level 60 stays 60 here, while
  // set_level would bring a new unit to 50. load knows nothing of the unit's cache, so it is reset
  // here; the two setters below do that themselves.
  if (level && exp) {
    unit.level.load(*level, *exp);
    unit.stats_cache.reset();
  } else if (level) {
    unit.set_level(*level);
  } else if (exp) {
    unit.set_exp(*exp);
  }
}

void read_offsets(unit_t& unit, const value_t& saved) {
  const std::optional<float> hp = member_float(saved, "offset_hp");
  const std::optional<float> power = member_float(saved, "offset_power");
  const std::optional<float> critical = member_float(saved, "offset_critical");
  // The three are set together, so one that is missing counts as 0 when another is present.
  if (hp || power || critical)
    unit.set_offsets(hp.value_or(0), power.value_or(0), critical.value_or(0));
}

void read_equips(unit_t& unit, const value_t& saved) {
  const array_t* equips = saved.find_array("equips");
  if (equips == nullptr) return;
  for (const value_t& element : *equips) {
    // An element that is not a number is skipped. The place in the array does not matter: the
    // item's own side picks the slot, and a later item of the same side replaces an earlier one.
    const std::optional<uint32_t> id = document_uint(element);
    if (!id) continue;
    const item_t item = make_equip_item(item_id::from_bits(*id), unit.race());
    const equip_result_t fit = unit.equip_slot_for(item);
    if (fit.allowed) unit.equips[fit.slot] = item;
  }
}

void unit_document_reader_read_titles(unit_t& unit, const value_t& saved) {
  const array_t* titles = saved.find_array("titles");
  if (titles == nullptr) return;
  // Here the place in the array is the slot. Titles beyond the fourth are ignored, and an
  // unreadable one leaves its slot empty without shifting those after it.
  for (size_t slot = 0; slot < std::min(titles->size(), unit.titles.size()); ++slot) {
    if (const auto title = document_uint((*titles)[slot])) unit.titles[slot] = *title;
  }
}

}  // namespace

void read_units(user_t& user, const array_t* units, script_var_view_t variables) {
  const int32_t plus_mode = variables.get("PlusMode");
  // A null array just skips the loop, so the missing units are still made below.
  for (size_t i = 0; units != nullptr && i < units->size(); ++i) {
    const value_t& saved = (*units)[i];
    std::shared_ptr<unit_t> unit = new_unit(user, saved, plus_mode);
    if (!unit) continue;
    read_level(*unit, saved);
    read_offsets(*unit, saved);
    read_equips(*unit, saved);
    unit_document_reader_read_titles(*unit, saved);
    // The move only takes effect in the assignment, after the key has been read through the
    // pointer. A second saved unit of the same race replaces the first.
    user.units[unit->race()] = std::move(unit);
  }
  // Runs after the saved units so that those take precedence. A unit made here gets its starting
  // items through the user's stock, and a missing row throws out of this function.
  for (const int32_t race : {RACE_Player1, RACE_Player2}) {
    if (!user.units.contains(race)) add_player_unit(user, race, variables);
  }
}

}  // namespace orvane::usual
