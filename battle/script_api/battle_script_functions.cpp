// The battle's script functions over the battle process and the player data. Every operation runs
// inside the game natives' frame: an exception is logged and answers false.
#include "battle/script_api/battle_script_functions.h"

#include <cstdint>

#include "battle/mode/battle_system.h"
#include "core/cache_registry.h"
#include "gamedata/player/unit.h"
#include "gamedata/player/user.h"
#include "gamedata/resolved_item.h"
#include "gamedata/script_api/game_script_functions.h"
#include "modes/system.h"
#include "script/script_vars.h"

namespace orvane::battle {
namespace {

void clear_all_data() {
  RunGameNative(false, [] {
    clear_all_battle_data();
    PurgeAllCaches();
    usual::clear_users();
    return true;
  });
}

bool begin_init(const char* name) {
  return RunGameNative(false, [name] {
    new system_t(name != nullptr ? name : "");  // the process list owns it
    return true;
  });
}

// Equips the item on the player character of the race, first making one free when there is none.
bool set_weapon(int32_t race, uint32_t item) {
  return with_current_player(false, [&](usual::user_t& user) {
    const std::shared_ptr<usual::unit_t> unit = user.find_unit(race);
    if (!unit) return false;
    const item_t resolved = make_equip_item(item_id::from_bits(item), GetScriptVar("PlayerID"));
    const item_id key = id_of(resolved);
    if (resolved.info != nullptr) {
      const usual::equip_result_t slot = unit->equip_slot_for(resolved);
      if (slot.allowed && id_of(unit->equips[static_cast<size_t>(slot.slot)]) == key) return true;
    }
    const int32_t free_count = user.stock(key).count;
    if (!key.is_none() && free_count <= 0) user.add_item_count(key, 1 - free_count);
    return unit->equip(resolved).allowed;
  });
}

void take_over() {
  with_current_player(false, [](usual::user_t& user) {
    user.carry_over();
    return true;
  });
}

bool shutdown() {
  return RunGameNative(false, [] { return orvane::system::system_t::destroy_live_battle(); });
}

bool clear_caches() {
  RunGameNative(false, [] { return clear_battle_caches(); });
  return true;
}

int32_t test(double, double, double, double, double, double, double, double, const char*) {
  return 0;
}

constexpr ScriptRow kRows[] = {
    ScriptFunction<"battle_data_all_clear", clear_all_data>,
    ScriptFunction<"battle_begin_init_", begin_init>,
    ScriptFunction<"battle_kari_set_weapon_", set_weapon>,
    ScriptFunction<"battle_takeover", take_over>,
    ScriptFunction<"battle_shutdown", shutdown>,
    ScriptFunction<"battle_cache_clear", clear_caches>,
};

constexpr ScriptRow kClosingRows[] = {
    ScriptFunction<"battle_test_", test>,
};

}  // namespace

std::span<const ScriptRow> battle_function_rows() { return kRows; }
std::span<const ScriptRow> battle_closing_function_rows() { return kClosingRows; }

}  // namespace orvane::battle
