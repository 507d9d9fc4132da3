/*
 * Builds player and enemy units in a shared sequence. start_unit gives the unit a null skin,
 * serial and hit decks, the maker fills in its race, level and player or enemy record,
 * refresh_derived runs on those, and finish_unit makes the skin and starts the idle motion. A
 * player unit then gets its oracle's gauges and status. The serial counter is shared by both kinds
 * of unit.
 */
#include "battle/units/unit_construction.h"

#include <algorithm>

#include "battle/mode/battle_system.h"
#include "battle/units/derived_values.h"
#include "battle/units/rate_deck_cache.h"
#include "battle/units/skin/make_skin.h"
#include "battle/units/status_entries.h"
#include "battle/units/unit_motion.h"
#include "gamedata/action_tables.h"
#include "gamedata/item_effect_type.h"
#include "gamedata/player/unit.h"
#include "gamedata/race_tables.h"
#include "services/guild_hall.h"

namespace orvane::battle {

namespace {

// Raised before use, so the first unit gets 1. A maker that returns null for missing rows does so
// before start_unit and uses up no serial.
int32_t g_unit_serial = 0;

constexpr int32_t kOracleFullFloatGauge = 1;
constexpr int32_t kOracleFullGauge = 2;
constexpr int32_t kOracleInvincible = 5;
constexpr float kOracleFade = 2.0f;

// A new unit of the team: its null skin, its footprint and shadow from its unit row, the next
// serial, and the hit decks kept for its key record.
std::shared_ptr<unit_t> start_unit(system_t* battle, int32_t team, const unitinf_t* info,
                                   const void* deck_key) {
  auto unit = std::make_shared<unit_t>(battle, team);
  unit->body.skin = make_null_skin(battle, info);
  if (info != nullptr) {
    unit->set_footprint(field::find_bound(info->bound));
    unit->body.shadow_size = info->scale;
  }
  unit->serial = ++g_unit_serial;
  unit->info = info;
  // The unit stores only a pointer, so the decks must outlive it. The key is the unit row for
  // players and the enemy row for enemies.
  unit->decks = &rate_decks_for(deck_key);
  return unit;
}

// The skin, and the idle motion started looping.
void finish_unit(unit_t& unit) {
  // The skin comes first, since play_motion starts the animation on whichever skin the unit holds
  // at that moment.
  make_skin(unit);
  play_motion(unit, unit.body.idle_motion, true);
}

std::unique_ptr<unit_t::player_t> make_player_record(const std::shared_ptr<usual::unit_t>& record,
                                                     int32_t oracle) {
  auto player = std::make_unique<unit_t::player_t>();
  player->player_row = record->player_record;
  // A failed query may have left the array partly written, so it is cleared.
  if (!GuildHallServices().GetInfluence(player->influences.data())) player->influences = {};
  player->critical_percent = record->offset_critical;
  player->oracle = oracle;
  player->owner = record;
  return player;
}

// The status an oracle of kinds 5 and 11..15 gives at the start, 0 for the others.
int32_t oracle_status(int32_t kind) {
  if (kind == kOracleInvincible) return item_effect_type::invincibility;
  // Kinds 11 to 14 map to statuses 1 to 4, so kind 13 gives 3.
  if (kind >= 11 && kind <= 14) return kind - 10;
  if (kind == 15) return item_effect_type::critical;
  return 0;
}

void apply_oracle_rule(unit_t& unit) {
  const int32_t oracle = unit.player->oracle;
  // The kind is the low 16 bits, while the row lookup below takes the whole value: 0x2000B is kind
  // 11 and gives status 1.
  const int32_t kind = oracle & 0xFFFF;
  // Kinds 1 and 2 each leave one gauge as it already stands. Otherwise this one starts at 0 and
  // the other at 1, or at the maximum if that is lower.
  if (kind != kOracleFullFloatGauge) unit.fgauge = std::min(0.0f, unit.fgauge_max);
  if (kind != kOracleFullGauge) unit.gauge = std::min(1, unit.gauge_max);
  const int32_t status = oracle_status(kind);
  const oracleinf_t* row = status != 0 ? find_oracleinf(oracle) : nullptr;
  if (row == nullptr) return;
  const float first = kind == kOracleInvincible ? 0.0f : row->values[0];
  const float second = kind == 15 ? row->values[1] : 0.0f;
  unit.add_status(status, first, second, kOracleFade, row->value);
}

}  // namespace

std::shared_ptr<unit_t> make_player_unit(system_t* battle, const unitinf_t* info,
                                         const std::shared_ptr<usual::unit_t>& record,
                                         int32_t oracle) {
  if (!record || record->race_record == nullptr) return nullptr;
  auto unit = start_unit(battle, 1, info, info);
  unit->is_party = true;
  unit->race = record->race_record;
  unit->level = static_cast<int32_t>(record->level.level);
  unit->player = make_player_record(record, oracle);
  // This points into the player record's own table, so the record must exist first and stay in
  // place as long as the unit uses its bonuses.
  unit->bonuses = unit->player->bonus_table.data();
  unit->refresh_derived(true);
  finish_unit(*unit);
  // Runs last because it reads the player record and caps the gauges by the unit's maxima.
  apply_oracle_rule(*unit);
  return unit;
}

std::shared_ptr<unit_t> make_enemy_unit(system_t* battle, const unitinf_t* info,
                                        const raceinf_t* race, const enemyinf_t* enemy,
                                        int32_t level, bool boss, bool variant2,
                                        bool tally_variant) {
  if (race == nullptr || enemy == nullptr) return nullptr;
  auto unit = start_unit(battle, 2, info, enemy);
  unit->is_boss = boss;
  unit->is_variant2 = variant2;
  unit->race = race;
  // Other enemies keep a null timer, which is what makes throw_embers skip them.
  if (variant2) unit->extra_timer = std::make_unique<double>(0.0);
  unit->level = level;
  unit->tally_variant = tally_variant;
  unit->enemy = std::make_unique<unit_t::enemy_t>(unit_t::enemy_t{enemy});
  unit->refresh_derived(true);
  finish_unit(*unit);
  return unit;
}

int32_t unit_serial_counter() { return g_unit_serial; }

}  // namespace orvane::battle
