// Making a player character, and its level, experience, offsets and cached base values.
#include "gamedata/player/unit.h"

#include <algorithm>
#include <cstdio>
#include <stdexcept>

#include "gamedata/btl_config.h"
#include "gamedata/player/user.h"
#include "gamedata/race_growth.h"
#include "gamedata/race_tables.h"
#include "gamedata/resolved_item.h"
#include "script/script_vars.h"

namespace orvane::usual {
namespace {

[[noreturn]] void throw_no_player_unit(int32_t race) {
  // The longest text is 16 characters plus the 11 of -2147483648, so 48 bytes hold it with its
  // zero.
  char text[48];
  std::snprintf(text, sizeof text, "no player unit. %d", race);
  throw std::runtime_error(text);
}

// One of the item into the owner's stock and on; when the stock or the slot refuses it, the item
// is put into the slot without being counted.
void put_on_starting_item(user_t& user, unit_t& unit, const item_t& item) {
  // This test is looser than the one in equip_into, which also wants the weapon or decor row. An
  // item can therefore pass here and still be refused below.
  const equip_result_t side = unit.equip_slot_for(item);
  if (!side.allowed) return;
  if (user.add_item_count(id_of(item), 1) == 1) {
    if (unit.equip_into(item, side.slot).allowed) return;
    user.move_to_rental(id_of(item), BTLRENTAL_EQUIP, -1);
  }
  unit.equips[side.slot] = item;
}

}  // namespace

void add_player_unit(user_t& user, int32_t race, script_var_view_t variables) {
  // One variable picks both the configuration number of the first level and the player row, so the
  // two stay matched.
  const bool plus_only = variables.get("PlusOnly") != 0;
  const int initial_level = btl_config_int(plus_only ? 18 : 17, 1);
  const raceinf_t* race_record = find_raceinf(race);
  const uint32_t player_id =
      static_cast<uint32_t>(race) | (plus_only ? styled_race_id::kPlusMode : 0);
  const playerinf_t* player_record = find_playerinf(player_id);
  // Locking the weak pointer gives null for a user not held by a shared pointer, where
  // shared_from_this would throw an error of its own. The test below throws before anything of the
  // user has changed.
  std::shared_ptr<user_t> owner = user.weak_from_this().lock();
  if (race_record == nullptr || player_record == nullptr || owner == nullptr) {
    throw_no_player_unit(race);
  }

  auto unit = std::make_shared<unit_t>();
  unit->race_record = race_record;
  unit->player_record = player_record;
  unit->plus_mode = plus_only ? 2 : 0;
  // Must be set before the starting items go on, because equip_into reaches the stock through the
  // owner.
  unit->owner = owner;
  unit->level = unit_level_t::from_player(*player_record);
  // Compared in 64 bits so that a negative number is not taken for a huge unsigned one: with a cap
  // of 99, -5 gives 1 and 120 gives 99.
  unit->level.level =
      static_cast<uint32_t>(std::clamp<int64_t>(initial_level, 1, unit->level.level_cap));
  unit->level.exp = unit->level.total(unit->level.level);
  for (item_id start : {player_record->first_item, player_record->second_item}) {
    put_on_starting_item(user, *unit, make_equip_item(start, race));
  }
  // Replaces a unit of the same race if there is one.
  user.units[race] = std::move(unit);
}

uint32_t unit_t::set_level(uint32_t value) {
  // The level never goes below 1, so 0 can stand for "no change".
  if (!level.set_level(value)) return 0;
  stats_cache.reset();
  return level.level;
}

int64_t unit_t::set_exp(uint32_t value) {
  const uint32_t before = level.level;
  const int64_t change = level.set_exp(value);
  // The cached values depend on the level and not on the experience, so they stay good while the
  // level holds.
  if (level.level != before) stats_cache.reset();
  return change;
}

void unit_t::set_offsets(float hp, float power, float critical) {
  offset_hp = hp;
  offset_power = power;
  offset_critical = critical;
  stats_cache.reset();
}

unit_stats_t unit_t::stats() {
  // Worked out on first use and kept, so code that changes the level or the offsets must reset the
  // cache.
  if (!stats_cache) {
    // The floor of 1 applies before the offset: a grown HP of 0.4 with an offset of 5 gives 6. A
    // negative offset can still take the sum below 1, and max_hp has its own floor for that.
    const float hp = std::max(race_hp_at_level(*race_record, level.level), 1.0f) + offset_hp;
    const float power = race_power_at_level(*race_record, level.level) + offset_power;
    stats_cache = std::make_unique<unit_stats_t>(unit_stats_t{hp, power});
  }
  return *stats_cache;
}

}  // namespace orvane::usual
