/*
 * Turns a unit's conditions into their effects on movement, fading, paralysis and the usefulness
 * of actions. The speed and the fade are worked out afresh from the current entries and bonuses by
 * refresh_status_value, so an entry must be changed before that call, not after it. Paralysis runs
 * on time instead: update_paralysis counts steps in the unit's paralysis record and leaves the
 * start of a new free spell to reset_paralysis.
 */
#include "battle/units/status_effects.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "battle/units/fade_requests.h"
#include "battle/units/status_entries.h"
#include "core/random.h"
#include "gamedata/btl_config.h"
#include "gamedata/item_effect_type.h"

namespace orvane::battle {

namespace {

constexpr uint32_t kHalfFadeEnemy = 0x2;  // enemy row flag: invincibility shows as a half fade
constexpr float kFadeStart = 0.999f;
constexpr uint32_t kFrozenShortest = 75, kFrozenLongest = 76;
constexpr uint32_t kFreeShortest = 77, kFreeLongest = 78;

const unit_t::bonus_t* present_bonus(const unit_t& unit, int32_t index) {
  const unit_t::bonus_t& bonus = unit.bonuses[index];
  return bonus.present ? &bonus : nullptr;
}

float bonus_flat_or_zero(const unit_t& unit, int32_t index) {
  const unit_t::bonus_t* bonus = present_bonus(unit, index);
  return bonus != nullptr ? bonus->flat : 0.0f;
}

// A speed condition replaces the base of 1, speed_down subtracts from it, and the flat bonuses
// scale the difference. With strengths 1.5 and 0.25 and bonuses totalling 0.2 the result is (1.5 -
// 0.25) * 1.2 = 1.5.
void status_effects_refresh_move_speed(unit_t& unit) {
  const float up = boosted_strength(unit, item_effect_type::speed, 1.0f);
  const float down = boosted_strength(unit, item_effect_type::speed_down, 0.0f);
  const float bonus = bonus_flat_or_zero(unit, item_effect_type::speed) +
                      bonus_flat_or_zero(unit, item_effect_type::speed_down);
  unit.path.move_speed = (up - down) * (1.0f + bonus);
}

// An invincible enemy fades to half and back; the tick moves the phase.
void refresh_invincible_fade(unit_t& unit) {
  if (!unit.enemy || unit.enemy->row == nullptr || (unit.enemy->row->flags & kHalfFadeEnemy) == 0)
    return;
  unit_t::enemy_t& enemy = *unit.enemy;
  const bool invincible = boosted_strength(unit, item_effect_type::invincibility, 0.0f) != 0.0f;
  // A nonzero key means the fade request already exists, so only the sign of the time is set:
  // positive while invincible, negative otherwise. The size is kept, up to 1, so a time of -0.4
  // becomes 0.4 and the fade turns round without a jump.
  if (enemy.fade_key != 0) {
    const double phase = std::min(std::abs(enemy.fade_time), 1.0);
    enemy.fade_time = invincible ? phase : -phase;
  } else if (invincible) {
    enemy.fade_key = add_fade_request(unit, kFadeStart);
    // The smallest positive double starts the phase at its very beginning while still keeping it
    // above zero.
    enemy.fade_time = std::numeric_limits<double>::denorm_min();
  }
}

bool exempt_from_paralysis(const unit_t& unit) { return unit.is_damage_paused(); }

// Seconds between the two configured bounds, each 1 when missing.
double spell_between(uint32_t shortest_entry, uint32_t longest_entry) {
  const float shortest = btl_config_float(shortest_entry, 1.0f);
  const float longest = btl_config_float(longest_entry, 1.0f);
  return shortest + RandomFloat() * (longest - shortest);
}

}  // namespace

// A food_up rate of 0.5 turns a strength of 2 into 3; the fallback is returned unscaled.
float boosted_strength(const unit_t& unit, int32_t index, float fallback) {
  if (!unit.status_active(index)) return fallback;
  const float strength = (*unit.status.entries)[index].value0;
  const unit_t::bonus_t* food = present_bonus(unit, item_effect_type::food_up);
  return food != nullptr && food->rate != 0.0f ? (1.0f + food->rate) * strength : strength;
}

void refresh_status_value(unit_t& unit, int32_t index) {
  if (index == 0) {
    for (int32_t type = kFirstItemEffectType; type <= kLastItemEffectType; ++type)
      refresh_status_value(unit, type);
    return;
  }
  switch (index) {
    case item_effect_type::speed:
    case item_effect_type::speed_down: status_effects_refresh_move_speed(unit); break;
    case item_effect_type::invincibility: refresh_invincible_fade(unit); break;
    default: break;
  }
}

void update_paralysis(unit_t& unit, double step) {
  // A unit still recorded as paralysed goes on even with the status off, so that its frozen spell
  // can end here.
  const bool recorded = unit.status.paralysis && unit.status.paralysis->paralysed;
  if (!recorded && !unit.status_active(item_effect_type::paralyze)) return;
  unit_t::paralysis_t& record = paralysis_record(unit);
  record.elapsed += step;
  if (record.elapsed < record.interval) return;
  // A free unit is not frozen in the middle of an action or while knocked. The elapsed time is
  // kept, so the change comes on the first step after that.
  if (!record.paralysed && (unit.skill.action != nullptr || unit.knocked)) return;
  record.elapsed = 0.0;
  // A free unit that is exempt at this moment stays free and gets another free spell from the else
  // branch.
  record.paralysed = !record.paralysed && !exempt_from_paralysis(unit);
  if (record.paralysed)
    record.interval = spell_between(kFrozenShortest, kFrozenLongest);
  else
    reset_paralysis(unit);
}

void reset_paralysis(unit_t& unit) {
  if (!unit.status_active(item_effect_type::paralyze)) {
    unit.status.paralysis.reset();
    return;
  }
  unit_t::paralysis_t& record = paralysis_record(unit);
  record.paralysed = false;
  record.elapsed = 0.0;
  record.interval = spell_between(kFreeShortest, kFreeLongest);
}

// The heal and the statuses are alternatives, and one useful part is enough. Status bit n stands
// for status n + 1: bits 0x05 ask for statuses 1 and 3, so a unit that has 1 but lacks 3 still
// gives true.
bool is_action_effective(const actioninf_t* action, const unit_t& unit) {
  if (action == nullptr) return true;
  constexpr uint32_t kHeals = 0x80000000u, kStatusBits = 0x7f;
  bool effective = true;
  if ((action->flags & kHeals) != 0) {
    if (unit.is_hurt()) return true;
    effective = false;
  }
  const uint32_t statuses = action->flags2 & kStatusBits;
  for (int32_t bit = 0; bit < 7; ++bit) {
    if ((statuses >> bit & 1) == 0) continue;
    if (!unit.status_active(bit + 1)) return true;
    effective = false;
  }
  return effective;
}

}  // namespace orvane::battle
