/*
 * Decides whether a confused unit breaks off its walk, using the confusion record that
 * start_action's own confusion draws from as well. The record's cell limits the draw to one for
 * each cell entered, and its deck supplies the chance. On success the order and the running action
 * are cleared before the unit turns and strikes.
 */
#include "battle/units/confused_wander.h"

#include <optional>

#include "battle/unit.h"
#include "battle/units/status_block.h"
#include "battle/units/status_entries.h"
#include "battle/units/unit_actions.h"
#include "gamedata/btl_config.h"
#include "gamedata/item_effect_type.h"

namespace orvane::battle {

namespace {

constexpr uint32_t kWanderChance = 67, kTurnChance = 68;
constexpr float kConfusedWanderMissingChance = 0.5f;
constexpr int32_t kConfusedMode = 1;  // start_action's flag: no confusion of its own, no turning

struct wander_chances_t {
  float wander = btl_config_float(kWanderChance, kConfusedWanderMissingChance);
  float turn = btl_config_float(kTurnChance, kConfusedWanderMissingChance);
};

std::optional<wander_chances_t>& cached_chances() {
  static std::optional<wander_chances_t> chances;
  return chances;
}

const wander_chances_t& chances() {
  // Both chances are read on first use and kept until reset_wander_chances.
  if (!cached_chances()) cached_chances().emplace();
  return *cached_chances();
}

bool may_wander(const unit_t& unit) {
  return unit.status_active(item_effect_type::confuse) && unit.has_target() && unit.can_act();
}

}  // namespace

bool wander_when_confused(unit_t& unit) {
  if (!may_wander(unit)) return false;
  unit_t::confusion_t& record = confusion_record(unit);
  if (record.cell == unit.cell) return false;
  // The cell is stored before the draw, so a failed draw is not repeated while the unit stays
  // there.
  record.cell = unit.cell;
  if (!status_block_t::roll_chance(record.chance_deck, chances().wander)) return false;
  unit.path.pending_action = nullptr;
  unit.clear_order();
  unit.cancel_action(true);
  const status_block_t::facing_t turn =
      status_block_t::confused_facing(unit, unit.facing, chances().turn);
  if (turn.turned) unit.set_facing(turn.direction, true, true);
  // The result is not used: the walk has been given up even if no attack begins.
  start_action(unit, unit.path.normal_attack, kConfusedMode);
  return true;
}

void reset_wander_chances() { cached_chances().reset(); }

}  // namespace orvane::battle
