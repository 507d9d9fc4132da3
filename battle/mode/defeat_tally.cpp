// A defeat counted in the player data, paid in experience and rolled for drops: the worth of a unit
// by the race's curve, lowered when the player has outgrown it, and the drops of the race's record
// (and of its random encounters' record) gathered into the battle's tallies.
#include <algorithm>
#include <cmath>
#include <limits>

#include "battle/mode/battle_system.h"
#include "battle/mode/experience_curve.h"
#include "battle/mode/player_unit.h"
#include "battle/unit.h"
#include "core/utilities.h"
#include "gamedata/btl_config.h"
#include "gamedata/btl_text.h"
#include "gamedata/player/saturated.h"
#include "gamedata/player/unit.h"
#include "gamedata/race_tables.h"
#include "services/skill_effects.h"

namespace orvane::battle {

namespace {

// An entry of the enemies table packs the defeat count in bits 0 to 23, with the boss and
// encounter flags above it in bits 28 and 29.
constexpr uint32_t kRaceCountMask = 0xFFFFFF;
constexpr uint32_t kRaceBossBit = 0x10000000;
constexpr uint32_t kRaceEncounterBit = 0x20000000;
constexpr uint32_t kLatestDefeat = 2, kLatestPlainDefeat = 1;
// Added to a race key already cut to 16 bits, so race 5 finds its encounter record at 65541 and
// the two key ranges cannot meet.
constexpr uint32_t kEncounterDropKey = 65536;
constexpr uint32_t kEncounterDropAddend = 23, kEncounterDropFactor = 24;
constexpr int32_t kBonusExperience = 34, kBonusTreasureLuck = 35;
constexpr int32_t kVoiceLevelUp = 18;
constexpr uint32_t kEncounterBitOfKey = 1u << 25;

// Clamping comes before the cast because casting an out-of-range double to int32_t is undefined;
// NaN fails the comparison with itself and gives 0.
int32_t held_int(double value) {
  constexpr double lowest = std::numeric_limits<int32_t>::min();
  constexpr double highest = std::numeric_limits<int32_t>::max();
  return value == value ? static_cast<int32_t>(std::clamp(value, lowest, highest)) : 0;
}

// The value halved once per started five levels the player stands above the defeated unit.
int32_t outgrown(int32_t value, int32_t player_level, int32_t level) {
  if (player_level <= level) return value;
  // Adding 4 before the division rounds up: level 21 against level 10 gives 15 / 5 = 3 halvings,
  // so 100 becomes 12.5 and then 12. The floor of 1 below would also lift a value of 0, which is
  // why defeat_value returns on 0 before calling this.
  const int64_t halvings = (int64_t{player_level} - level + 4) / 5;
  const int shift = static_cast<int>(std::min<int64_t>(halvings, 64));
  const double halved = RoundHalfEven(std::ldexp(static_cast<double>(value), -shift));
  return std::max(1, std::min(value, held_int(halved)));
}

// Raised by the equipment's experience bonus when it has one; never 0 then.
int32_t with_experience_bonus(int32_t value, const unit_t& player) {
  // NAN as the default tells a missing bonus from a rate of 0, which still goes on to the flat
  // part.
  const float rate = player.bonus_rate(kBonusExperience, NAN);
  if (std::isnan(rate)) return value;
  const float flat = player.bonus_flat(kBonusExperience, 0.0f);
  const int32_t raised = held_int(RoundHalfEven(value * (1.0 + rate) + flat));
  return raised == 0 ? 1 : raised;
}

uint32_t next_count(uint32_t total) { return total == UINT32_MAX ? total : total + 1; }

}  // namespace

float system_t::treasure_luck() const {
  const auto player = player_unit(this);
  const float luck = player ? player->bonus_flat(kBonusTreasureLuck, 0.0f) : 0.0f;
  return luck >= 0.0f ? luck : 0.0f;
}

// Experience for one defeat, before the equipment bonus that pay_experience applies. A plain
// defeat takes its curve value from a cache keyed by race and level, while boss and encounter
// values use the other curve setting and bypass it. Only the raw curve value is cached, since the
// player's level and the factor can differ at the next defeat.
int32_t system_t::defeat_value(bool boss, bool encounter, float factor, const raceinf_t* data,
                               int32_t race, int32_t level) {
  if (data == nullptr || !(factor > 0.0f)) return 0;
  int32_t value = 0;
  if (boss || encounter) {
    value = experience_curve(level, *data, true);
  } else {
    const auto [entry, made] = rewards.experience_cache.try_emplace({race, level});
    if (made) entry->second = experience_curve(level, *data, false);
    value = entry->second;
  }
  if (value == 0) return 0;
  const auto player = player_unit(this);
  if (!player) return value;
  value = outgrown(value, player->level, level);
  return std::max(1, held_int(RoundHalfEven(value * static_cast<double>(factor))));
}

// Setting no_count skips only the counters; experience and drops are still handled. The result is
// the number of items rolled.
int32_t system_t::tally_defeat(int32_t race, int32_t level, const raceinf_t* data, bool boss,
                               bool encounter, float exp_factor, float drop_factor,
                               int32_t drop_option, bool no_count) {
  if (!no_count) count_defeat(race, boss, encounter);
  pay_experience(defeat_value(boss, encounter, exp_factor, data, race, level));
  return roll_unit_drops(race, encounter, drop_factor, drop_option, kItemNoticeText);
}

void system_t::count_defeat(int32_t race, bool boss, bool encounter) {
  if (battle_totals != nullptr) {
    battle_totals->total_kill = next_count(battle_totals->total_kill);
    uint32_t& word = battle_totals->enemies[race];
    // A full count of 0xFFFFFF plus 1 is brought back to 0xFFFFFF, so it cannot spill into the
    // bits above. The flags below are only added here: a later plain defeat of the same race
    // leaves them set.
    const uint32_t count = std::min(kRaceCountMask, (word & kRaceCountMask) + 1);
    word = (word & ~kRaceCountMask) | count;
    if (boss) word |= kRaceBossBit;
    if (encounter) word |= kRaceEncounterBit;
  }
  if (battle_log != nullptr)
    battle_log->latest_flags |= boss ? kLatestDefeat : kLatestDefeat | kLatestPlainDefeat;
}

void system_t::pay_experience(int32_t value) {
  const auto player = player_unit(this);
  const auto record = player ? player->lock_owner() : nullptr;
  if (!record || value <= 0) return;
  value = with_experience_bonus(value, *player);
  // Taken before set_exp, because a level-up is noticed by comparing the record's level on both
  // sides of that call.
  const uint32_t before = record->level.level;
  const uint64_t exp = std::min<uint64_t>(uint64_t{record->level.exp} + value, UINT32_MAX);
  record->set_exp(static_cast<uint32_t>(exp));
  if (record->level.level <= before || !player->is_alive()) return;
  player->play_voice(kVoiceLevelUp, 1.0f);
  SkillEffectsServices().CreatePopup(player->get_overlay_position(0.0f));
}

int32_t system_t::tally_unit_record(unit_t& unit) {
  return tally_defeat(unit.race_id(), unit.level, unit.race, unit.is_boss, unit.is_variant2,
                      unit.battle.exp_factor, unit.battle.drop_factor, unit.battle.drop_option,
                      unit.battle.no_count);
}

void system_t::tally_spawn_record(const reserved_enemy_t& record) {
  // The low 24 bits of the key are the race and bit 25 marks an encounter, so 0x02000005 is race 5
  // as an encounter.
  const auto race = static_cast<int32_t>(record.race_key & 0xFFFFFF);
  tally_defeat(race, record.level, find_raceinf(race), record.boss != 0,
               (record.race_key & kEncounterBitOfKey) != 0, 1.0f, 1.0f, 0, false);
}

// The entry returned belongs to drop_cache and holds the bag next to the drops, so a partly drawn
// bag carries over to the next defeat with the same key. A key found nowhere gives null and is
// searched again next time.
cached_drops_t* system_t::cached_drops(uint32_t key) {
  if (const auto found = rewards.drop_cache.find(key); found != rewards.drop_cache.end())
    return &found->second;
  // The stage's own entries come before the table's row.
  const auto keep = [this, key](const drop_items_t& drops) {
    cached_drops_t& entry = rewards.drop_cache[key];
    entry.drops = drops;
    return &entry;
  };
  for (const auto& [stage_key, payload] : stage_drops)
    if (static_cast<uint32_t>(stage_key.a0) == key) return keep(drop_items_t::from_bytes(payload));
  const dropinf_t* row = drop_table.find(key);
  return row != nullptr ? keep(row->drops()) : nullptr;
}

int32_t system_t::roll_unit_drops(int32_t race, bool encounter, float drop_factor,
                                  int32_t drop_option, int32_t notice_text) {
  struct candidate_t {
    cached_drops_t* entry;
    drop_roller_t roller;
  };
  std::vector<candidate_t> candidates;
  const uint32_t key = static_cast<uint32_t>(race) & 0xFFFF;
  if (cached_drops_t* entry = cached_drops(key)) {
    drop_roller_t odds;
    if (encounter) {
      odds.add = btl_config_float(kEncounterDropAddend, 0.0f);
      odds.multiply = btl_config_float(kEncounterDropFactor, 1.0f);
    }
    candidates.push_back({entry, odds});
  }
  if (encounter) {
    // The first candidate's pointer is still held while this lookup may insert, so drop_cache has
    // to keep its entries in place as it grows.
    if (cached_drops_t* entry = cached_drops(key + kEncounterDropKey))
      candidates.push_back({entry, drop_roller_t{}});
  }
  if (candidates.empty()) return 0;

  // Holds this defeat's items alone, so the notice lists them without what the battle's tallies
  // already contain.
  item_tally_t rolled;
  int64_t total = 0;
  const float luck = treasure_luck();
  for (candidate_t& candidate : candidates)
    total += drop_roller_t::roll(candidate.roller, candidate.entry->drops, rolled, luck,
                                 drop_factor, candidate.entry->bag, rewards.decks);
  if (total == 0) return 0;
  add_to_tally(encounter || drop_option != 0 ? rewards.encounter : rewards.normal, rolled);
  post_item_notice(rolled, btl_text(notice_text, ""));
  return usual::saturated_i32(total);
}

}  // namespace orvane::battle
