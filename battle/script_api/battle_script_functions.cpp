// The battle's script functions. Those that act on the running battle log "error: Battle doesn't
// do boot." and answer false without one. Every operation runs inside the game natives' frame: an
// exception (an unknown stage, a field that is not loaded) is logged and answers false.
#include "battle/script_api/battle_script_functions.h"

#include <cstdint>

#include "battle/facing.h"
#include "battle/hud/hud_calls.h"
#include "battle/mode/battle_system.h"
#include "core/cache_registry.h"
#include "gamedata/player/unit.h"
#include "gamedata/player/user.h"
#include "gamedata/resolved_item.h"
#include "gamedata/script_api/game_script_functions.h"
#include "modes/system.h"
#include "script/running_battle.h"
#include "script/script_vars.h"
#include "services/scenario.h"

namespace orvane::battle {
namespace {

// The results a script ends a battle with.
constexpr int32_t kBattleScriptFunctionsResultWin = 1, kBattleScriptFunctionsResultEscape = 0,
                  kBattleScriptFunctionsResultLose = -1;
// The signal the boss waits for.
constexpr int32_t kBossSignal = 2147483647;

// The running-battle rule for an operation that answers true unless it threw.
template <class F>
bool on_running_battle(F&& operation) {
  return RunOnRunningBattle(false, [&](system_t& battle) {
    operation(battle);
    return true;
  });
}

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

bool load_stage(int32_t number, bool quest) {
  return on_running_battle([&](system_t& battle) {
    if (quest) {
      battle.load_quest(number);
    } else {
      battle.load_stage(number);
    }
  });
}

bool end_init() {
  return on_running_battle([](system_t& battle) { battle.end_init(); });
}

bool start() {
  return on_running_battle([](system_t& battle) { battle.start(); });
}

// The cell comes packed as an item key: x in the low 16 bits, y in the high, both signed.
bool change_field(int32_t field, uint32_t cell, int32_t direction) {
  const auto x = static_cast<int16_t>(cell & 0xFFFFu);
  const auto y = static_cast<int16_t>(cell >> 16);
  return on_running_battle(
      [&](system_t& battle) { battle.change_field(field, clamp_direction(direction), x, y); });
}

// A win settles the battle; a loss or an escape hides the display; every result ends the battle at
// its next update, which writes the result into "BtlResult".
bool end(int32_t result) {
  return on_running_battle([result](system_t& battle) {
    if (result == kBattleScriptFunctionsResultWin) {
      battle.settle(true);
    } else {
      battle.result = result;
      if (result == kBattleScriptFunctionsResultLose ||
          result == kBattleScriptFunctionsResultEscape)
        hide_hud_panels(battle);
    }
    battle.running = false;
    battle.end_request = true;
  });
}

bool capture() {
  system_t* battle = current_battle_system();
  if (battle == nullptr) {
    LogBattleNotRunning();
    return false;
  }
  battle->Draw();
  ScenarioServices().CaptureLayer(battle->name().c_str(), nullptr, 0, 1.0f);
  return true;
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

bool add_enter_rect_event(int32_t x0, int32_t y0, int32_t x1, int32_t y1, int32_t event,
                          int32_t field) {
  return on_running_battle([&](system_t& battle) {
    battle.add_enter_rect_event(field, cell_rect_t{x0, y0, x1, y1}, event);
  });
}

// Field 0 names the current field.
int32_t field_or_current(const system_t& battle, int32_t field) {
  return field == 0 && battle.current_field ? battle.current_field->number() : field;
}

bool has_event(int32_t event, int32_t field) {
  return RunOnRunningBattle(false, [&](system_t& battle) {
    return battle.has_event(event, field_or_current(battle, field));
  });
}

bool has_event_all_fields(int32_t event) {
  return RunOnRunningBattle(
      false, [event](system_t& battle) { return battle.has_event_all_fields(event); });
}

bool remove_event(int32_t event, int32_t field) {
  return on_running_battle(
      [&](system_t& battle) { battle.remove_event(field_or_current(battle, field), event); });
}

bool remove_event_all_fields(int32_t event) {
  return on_running_battle([event](system_t& battle) { battle.remove_event_all_fields(event); });
}

bool activate_boss() {
  return on_running_battle([](system_t& battle) { battle.release_waiting(kBossSignal); });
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
    ScriptFunction<"battle_load_stage_", load_stage>,
    ScriptFunction<"battle_end_init", end_init>,
    ScriptFunction<"battle_start_", start>,
    ScriptFunction<"battle_change_field2_", change_field>,
    ScriptFunction<"battle_end", end>,
    ScriptFunction<"battle_capture", capture>,
    ScriptFunction<"battle_kari_set_weapon_", set_weapon>,
    ScriptFunction<"battle_add_event_enter_rect_", add_enter_rect_event>,
    ScriptFunction<"battle_has_event_", has_event>,
    ScriptFunction<"battle_has_event_all_field", has_event_all_fields>,
    ScriptFunction<"battle_remove_event_", remove_event>,
    ScriptFunction<"battle_remove_event_all_field", remove_event_all_fields>,
    ScriptFunction<"battle_activate_boss", activate_boss>,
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
