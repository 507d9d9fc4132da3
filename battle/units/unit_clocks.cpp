// The tick's clocks: the embers a variant enemy throws, the status clock with its poison and
// paralysis, the auto heal and an enemy's half fade.
#include <cmath>

#include "battle/mode/battle_system.h"
#include "battle/unit.h"
#include "battle/units/hit_point_ratios.h"
#include "battle/units/skin/skin.h"
#include "battle/units/status_block.h"
#include "battle/units/status_effects.h"
#include "battle/units/status_entries.h"
#include "battle/units/status_intervals.h"
#include "battle/units/unit_tick.h"
#include "gamedata/item_effect_type.h"
#include "services/skill_effects.h"

namespace orvane::battle {

namespace {

constexpr double kEmberInterval = 0.1;
constexpr float kEmberRise = 0.1f, kEmberRadius = 1.2f;

void throw_embers(unit_t& unit, double dt) {
  if (!unit.extra_timer) return;
  double& timer = *unit.extra_timer;
  timer += dt;
  while (timer >= kEmberInterval) {
    timer -= kEmberInterval;
    if (!unit.body.skin) continue;
    D3DXVECTOR3 point = unit.body.skin->position;
    point.y += kEmberRise;
    const float size = unit.info != nullptr ? unit.info->scale : 1.0f;
    SkillEffectsServices().SpawnEmberRing(point, kEmberRadius, size);
  }
}

// The status clock; a paralysed unit runs the rest of its step with no time.
void advance_statuses(unit_t& unit, unit_step_t& step) {
  if (!unit.status.entries || !status_block_t::advance(unit, step.dt)) return;
  if (unit.status_active(item_effect_type::poison) &&
      interval_reached(poison_accumulator(unit), step.dt, poison_interval()))
    damage_by_ratio(unit, boosted_strength(unit, item_effect_type::poison, 0.0f));
  update_paralysis(unit, step.dt);
  if (unit.is_paralysed()) step.dt = 0.0;
}

void advance_auto_heal(unit_t& unit, double dt) {
  const unit_t::bonus_t& heal = unit.bonuses[item_effect_type::auto_heal];
  if (!unit.has_bonuses || !heal.present || !battle_in_progress(unit)) return;
  if (interval_reached(unit.auto_heal_timer, dt, auto_heal_interval()))
    heal_by_ratio(unit, heal.rate);
}

// A fade time in (0, 1) fades the enemy to half; a negative one brings it back and ends the fade.
void advance_half_fade(unit_t& unit, double dt) {
  if (!unit.enemy || unit.enemy->fade_key == 0) return;
  unit_t::enemy_t& enemy = *unit.enemy;
  double& t = enemy.fade_time;
  if (t > 0.0 && t < 1.0) {
    t += 2.0 * dt;
    unit.set_fade_request(enemy.fade_key, t < 1.0 ? static_cast<float>(1.0 - 0.5 * t) : 0.5f);
  } else if (t < 0.0) {
    t += 2.0 * dt;
    if (t < 0.0) {
      unit.set_fade_request(enemy.fade_key, static_cast<float>(1.0 + 0.5 * t));
    } else {
      unit.remove_fade_request(enemy.fade_key);
      enemy.fade_key = 0;
      t = 0.0;
    }
  }
}

}  // namespace

bool battle_in_progress(const unit_t& unit) {
  return unit.system != nullptr && unit.system->running;
}

void advance_unit_clocks(unit_t& unit, unit_step_t& step) {
  throw_embers(unit, step.dt);
  advance_statuses(unit, step);
  advance_auto_heal(unit, step.dt);
  advance_half_fade(unit, step.dt);
}

}  // namespace orvane::battle
