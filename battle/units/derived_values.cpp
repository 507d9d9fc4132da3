/*
 * Rebuilds a unit's maximum hit points, power and gauge limits instead of adjusting the old
 * results. refresh_unit_derived first saves the old share of hit points, lets the player or enemy
 * branch overwrite the limits, then rounds, looks up the first attack and settles the current
 * values against the new limits. The player branch starts from base stats and applies weapon,
 * decoration, influences, difficulty and oracle in turn, each able to raise bonus entries. Visual
 * flags and move speed come last there because they read those entries. set_unit_level is the
 * entry for level changes.
 */
#include "battle/units/derived_values.h"

#include <algorithm>
#include <cmath>

#include "battle/mode/battle_system.h"
#include "battle/unit.h"
#include "battle/units/hit_points.h"
#include "battle/units/status_effects.h"
#include "core/utilities.h"
#include "gamedata/ability_records.h"
#include "gamedata/ability_tables.h"
#include "gamedata/action_tables.h"
#include "gamedata/btl_config.h"
#include "gamedata/item_effect_type.h"
#include "gamedata/item_id.h"
#include "gamedata/item_records.h"
#include "gamedata/player/unit.h"
#include "gamedata/race_growth.h"

namespace orvane::battle {

namespace {

using bonus_t = unit_t::bonus_t;
constexpr int32_t kEffectKindBonus = 10;

// Growth curves start at level 1: a level below it reads the curve's base.
uint32_t curve_level(int32_t level) { return static_cast<uint32_t>(std::max(level, 1)); }

// A present entry accumulates, so flats of 0.1 and 0.2 end as 0.3. An absent one is overwritten
// whole, so numbers left behind under a cleared flag are not added in.
void add_bonus(bonus_t& entry, float flat, float rate) {
  if (entry.present) {
    entry.flat += flat;
    entry.rate += rate;
    return;
  }
  entry = {flat, rate, true};
}

// Every leaf of kind 10 whose type is a bonus index adds its two values to that entry.
void add_effect_set(bonus_t* table, const std::vector<const availinf_t*>& avails) {
  for (const availinf_t* avail : avails) {
    if (avail->kind != kEffectKindBonus) continue;
    const double type = avail->values[0];
    // Written as a negated range so that NaN is refused too. It must precede the cast, because the
    // result indexes the table and casting NaN or a huge double to int32_t is undefined.
    if (!(type >= kFirstItemEffectType && type <= kLastItemEffectType)) continue;
    add_bonus(table[static_cast<int32_t>(type)], static_cast<float>(avail->first_value()),
              static_cast<float>(avail->second_value()));
  }
}

void apply_weapon(unit_t& unit, unit_t::player_t& player) {
  player.weapon = player.owner->equips[usual::EQUIPTYPE_Weapon];
  // Zeroed before the early return, so a unit without a weapon row keeps no numbers of its last
  // weapon. The attack pattern is not cleared and stays as it was.
  player.weapon_attack = player.critical_base = player.gauge_rate = 0.0f;
  const weaponinf_t* row = player.weapon.weapon;
  if (row == nullptr) return;
  std::copy(std::begin(row->actions), std::end(row->actions), unit.path.attack_pattern.begin());
  // Multiplies the base of 20 that refresh_player has just set: 60 with the first flag, 40 with
  // only the second. The first wins when both are set.
  if (row->gauge_flags[0] != 0) {
    unit.fgauge_max *= 3.0f;
  } else if (row->gauge_flags[1] != 0) {
    unit.fgauge_max *= 2.0f;
  }
  // Style 1 scales and then adds: attack 100 with entry 56 at 0.2 and entry 57 at 5 gives 125.
  // With both entries at their fallback of 0 it equals the plain attack.
  const bool rare = id_of(player.weapon).style == 1;
  player.weapon_attack =
      rare ? row->attack * btl_config_float(56, 0.0f) + row->attack + btl_config_float(57, 0.0f)
           : row->attack;
  player.critical_base = row->critical;
  player.gauge_rate = row->gauge_factor * row->charge;
  add_effect_set(player.bonus_table.data(), collect_avails(row->effect_set, 0));
}

void apply_decoration(unit_t::player_t& player) {
  player.decoration = player.owner->equips[usual::EQUIPTYPE_Decor];
  if (player.decoration.decor == nullptr) return;
  add_effect_set(player.bonus_table.data(),
                 player.decoration.decor->avails(id_of(player.decoration).style));
}

// Influences are percentages: a 5 turns 1000 maximum hit points into 1050, or adds 0.05 to the
// offence rate. The base maximum must already be set, and rounding waits until
// refresh_unit_derived.
void apply_influences(unit_t& unit, const unit_t::player_t& player) {
  const double hp_influence = player.influences[2];
  if (hp_influence != 0.0)
    unit.max_hp = static_cast<float>(1.0 + hp_influence * 0.01) * unit.max_hp;
  const double offence_influence = player.influences[3];
  if (offence_influence != 0.0) {
    add_bonus(unit.bonuses[item_effect_type::offence], 0.0f,
              static_cast<float>(offence_influence * 0.01));
  }
}

// Invincibility and armor are added with zero values because being present is what counts for
// them. Difficulties other than -2 and -1 add nothing.
void apply_difficulty(unit_t& unit) {
  if (unit.system == nullptr) return;
  if (unit.system->difficulty == -2) {
    add_bonus(unit.bonuses[item_effect_type::invincibility], 0.0f, 0.0f);
  } else if (unit.system->difficulty == -1) {
    add_bonus(unit.bonuses[item_effect_type::armor], 0.0f, 0.0f);
    add_bonus(unit.bonuses[item_effect_type::defence], btl_config_float(82, 0.3f), 0.0f);
    add_bonus(unit.bonuses[item_effect_type::auto_heal], 0.0f, btl_config_float(83, 0.01f));
  }
}

// The bonus entry an oracle kind raises, 0 for kinds that act elsewhere.
int32_t oracle_bonus(int32_t kind) {
  switch (kind) {
    case 6: return item_effect_type::rebirth;
    case 7: return item_effect_type::armor;
    case 8: return item_effect_type::auto_heal;
    case 9: return item_effect_type::skill_up;
    case 10: return item_effect_type::bomb_up;
    case 16: return item_effect_type::energy;
    case 17: return item_effect_type::pick_up;
    case 18: return item_effect_type::food_up;
    case 19: return item_effect_type::knockback;
    case 20: return item_effect_type::money_up;
    case 21: return item_effect_type::reliability_up;
    case 22: return item_effect_type::experience_up;
    case 23: return item_effect_type::drop_up;
    case 24:
    case 25: return item_effect_type::happen_up;
    default: return 0;
  }
}

void apply_oracle(unit_t& unit, const unit_t::player_t& player) {
  const oracleinf_t* row = find_oracleinf(player.oracle);
  // The low 16 bits choose the kind, while the row is looked up with the whole value.
  const int32_t kind = player.oracle & 0xFFFF;
  const int32_t bonus = oracle_bonus(kind);
  if (row == nullptr || bonus == 0) return;
  const bool presence_only = kind == 6 || kind == 7;
  add_bonus(unit.bonuses[bonus], presence_only ? 0.0f : row->values[0],
            presence_only ? 0.0f : row->values[1]);
}

// The flag array exists only while a shown bonus is present, so readers must allow for null.
// make_unique zeroes it, which leaves the entries outside kShown at 0.
void mark_bonus_visuals(unit_t& unit) {
  unit.status_visual_flags.reset();
  unit.has_bonuses = std::any_of(unit.bonuses, unit.bonuses + unit_t::status_count,
                                 [](const bonus_t& entry) { return entry.present; });
  if (!unit.has_bonuses) return;
  constexpr int32_t kShown[] = {item_effect_type::defence, item_effect_type::armor,
                                item_effect_type::invincibility};
  if (std::none_of(std::begin(kShown), std::end(kShown),
                   [&](int32_t i) { return unit.bonuses[i].present; }))
    return;
  unit.status_visual_flags = std::make_unique<std::array<uint8_t, unit_t::status_count>>();
  for (const int32_t i : kShown) (*unit.status_visual_flags)[i] = unit.bonuses[i].present ? 1 : 0;
}

float present_flat(const unit_t& unit, int32_t index) {
  return unit.bonuses[index].present ? unit.bonuses[index].flat : 0.0f;
}

// Only the flat parts of the bonuses count. With s 1.0, t 0.3 and a flat speed bonus of 0.2 the
// result is 0.7 x 1.2 = 0.84.
void refresh_move_speed(unit_t& unit) {
  const float s = unit.status_value(item_effect_type::speed, 1.0f);
  const float t = unit.status_value(item_effect_type::speed_down, 0.0f);
  unit.path.move_speed = (s - t) * (1.0f + present_flat(unit, item_effect_type::speed) +
                                    present_flat(unit, item_effect_type::speed_down));
}

void refresh_player(unit_t& unit, unit_t::player_t& player) {
  usual::unit_t& owner = *player.owner;
  const usual::unit_stats_t stats = owner.stats();
  unit.max_hp = owner.max_hp(stats.hp);
  unit.gauge_max = 3;
  unit.fgauge_max = 20.0f;
  unit.power = stats.power;
  unit.crit_resist = 0.0f;
  player.attack = player_level_value(unit.level);
  player.bonus_table = {};
  unit.has_bonuses = false;
  unit.status_visual_flags.reset();
  apply_weapon(unit, player);
  apply_decoration(player);
  apply_influences(unit, player);
  apply_difficulty(unit);
  apply_oracle(unit, player);
  // Placed after the oracle, the last step that can raise rebirth, and before the visuals, which
  // count present entries.
  if (player.rebirth_spent) unit.bonuses[item_effect_type::rebirth].present = false;
  mark_bonus_visuals(unit);
  refresh_move_speed(unit);
}

// Bosses and variant-2 enemies take the entry when it is present, the others the default.
float special_config(const unit_t& unit, uint32_t plain, uint32_t special, float fallback) {
  return btl_config_float(unit.is_special_enemy() ? special : plain, fallback);
}

void refresh_enemy(unit_t& unit, const enemyinf_t& row) {
  constexpr uint32_t kDoubledHp = 0x80;
  unit.path.attack_pattern = {row.default_action, 0, 0};
  const float hp_factor = unit.is_special_enemy() ? btl_config_float(9, 1.0f) : 1.0f;
  unit.max_hp = std::max(race_hp_at_level(*unit.race, curve_level(unit.level)) * hp_factor, 1.0f);
  // Doubling follows the floor of 1, so a row with this flag has at least 2.
  if ((row.flags & kDoubledHp) != 0) unit.max_hp *= 2.0f;
  unit.gauge_max = 0;
  unit.fgauge_max = 20.0f;
  const float power_factor = unit.is_special_enemy() ? btl_config_float(10, 1.0f) : 1.0f;
  unit.power = race_power_at_level(*unit.race, curve_level(unit.level)) * power_factor;
  unit.crit_resist = special_config(unit, 5, 12, 0.0f);
  unit.crit_base = special_config(unit, 6, 13, 0.0f);
}

void settle_hit_points(unit_t& unit, bool initial, float ratio) {
  if (initial) {
    unit.hp = unit.max_hp;
    unit.gauge = unit.gauge_max;
    unit.fgauge = unit.fgauge_max;
    return;
  }
  unit.max_hp = std::max(unit.max_hp, 1.0f);
  // A unit below 1 hit point is left alone, so a refresh cannot revive it. A living one at 50 of
  // 100 whose maximum becomes 150 gets 75.
  if (unit.hp >= 1.0f) unit.hp = std::max(1.0f, std::min(unit.max_hp, unit.max_hp * ratio));
  // The inner max keeps the upper bound from falling below 0, since std::clamp is undefined when
  // its bounds cross.
  unit.gauge = std::clamp(unit.gauge, 0, std::max(unit.gauge_max, 0));
  unit.fgauge = std::clamp(unit.fgauge, 0.0f, std::max(unit.fgauge_max, 0.0f));
}

}  // namespace

float player_level_value(int32_t level) {
  return decimal_growth(level, btl_config_float(50, 0.0f), btl_config_float(51, 1.0f),
                        btl_config_float(52, 0.0f));
}

void refresh_unit_derived(unit_t& unit, bool initial) {
  // Must be read before the branches below overwrite max_hp. A zero maximum, as on a unit not yet
  // filled, counts as full instead of dividing by zero.
  const float ratio = unit.max_hp == 0.0f ? 1.0f : unit.hp / unit.max_hp;
  if (unit.player && unit.player->owner) refresh_player(unit, *unit.player);
  if (unit.enemy && unit.enemy->row != nullptr && unit.race != nullptr)
    refresh_enemy(unit, *unit.enemy->row);
  unit.max_hp = std::max(static_cast<float>(RoundHalfEven(unit.max_hp)), 1.0f);
  // Looked up after both branches because either may have replaced the pattern.
  unit.path.normal_attack = find_actioninf(unit.path.attack_pattern[0]);
  settle_hit_points(unit, initial, ratio);
  refresh_status_value(unit, 0);
  refresh_panel_for(unit, initial);
}

// An unchanged level returns before any work, so a caller that needs a recompute for another
// reason must call refresh_unit_derived itself.
bool set_unit_level(unit_t& unit, int32_t level) {
  if (level == unit.level) return false;
  unit.level = level;
  refresh_unit_derived(unit, false);
  refresh_panel_for(unit, false);
  return true;
}

}  // namespace orvane::battle
