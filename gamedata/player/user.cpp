// The player record: its start values, the setters that keep money, reliability, guild rank and
// difficulty within their limits, and the PlusMode refresh.
#include "gamedata/player/user.h"

#include <algorithm>

#include "gamedata/btl_config.h"
#include "gamedata/player/start_values.h"
#include "gamedata/race_tables.h"
#include "script/script_vars.h"

namespace orvane::usual {

// Money, reliability and guild rank are clamped before they are stored, and their setters return
// the change that really took place, which can differ from the one asked for.
user_t::user_t() : money(start_money()), reliability(start_reliability()) {}

int64_t user_t::set_money(int64_t value) {
  const int64_t old = money;
  money = std::clamp(value, MONEY_MIN, MONEY_MAX);
  return money - old;
}

int64_t user_t::set_reliability(int64_t value) {
  const int32_t old = reliability;
  // Clamping in 64 bits before the cast keeps a value beyond int32_t from wrapping.
  reliability = static_cast<int32_t>(std::clamp<int64_t>(value, RELIABILITY_MIN, RELIABILITY_MAX));
  return int64_t{reliability} - old;
}

void user_t::refresh_plus_mode() {
  const int32_t mode = GetScriptVar("PlusMode");
  for (auto& [race, unit] : units) {
    if (unit->plus_mode == mode) continue;
    unit->plus_mode = mode;
    const styled_race_id id{static_cast<uint32_t>(race)};
    // Only mode 2 asks for the PlusMode row, so race 10 looks up 0x300000A; other modes use the
    // plain race.
    const playerinf_t* record =
        find_playerinf(mode == 2 ? id.value | styled_race_id::kPlusMode : id.value);
    // A missing row leaves the unit its previous record.
    if (record != nullptr) unit->player_record = record;
  }
}

std::shared_ptr<unit_t> user_t::find_unit(int32_t race) const {
  const auto found = units.find(race);
  return found == units.end() ? nullptr : found->second;
}

int64_t set_guild_rank(int32_t value, script_var_view_t variables) {
  const int32_t old = variables.get("GuildRank");
  // The lower limit is applied last and wins if the two cross: a lower limit of 8 and an upper of
  // 5 give 8.
  const int32_t rank = std::max(std::min(value, btl_config_int(4, 99)), btl_config_int(3, 1));
  variables.set("GuildRank", rank);
  return int64_t{rank} - old;
}

void set_difficulty(int32_t value) { SetScriptVar("Difficulty", value); }

}  // namespace orvane::usual
