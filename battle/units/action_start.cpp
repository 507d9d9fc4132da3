// A request to act: confusion may first send the unit to a neighbouring cell or turn it at random;
// then the action is aimed and begun as a fresh combo.
#include <array>
#include <climits>
#include <vector>

#include "battle/field/enter.h"
#include "battle/unit.h"
#include "battle/units/action_aim.h"
#include "battle/units/status_block.h"
#include "battle/units/status_entries.h"
#include "battle/units/unit_actions.h"
#include "battle/units/unit_numbers.h"
#include "core/random.h"
#include "gamedata/btl_config.h"
#include "gamedata/item_effect_type.h"

namespace orvane::battle {

namespace {

constexpr uint32_t kActionStartGaugeCost = 0x3;
constexpr uint32_t kActionStartGaugeUnit = 0x4;
constexpr uint32_t kMayWander = 0x10;
constexpr uint32_t kMayDivert = 0x30;  // either bit lets confusion divert the action
constexpr int32_t kFreeState = 2;
constexpr int32_t kOccupiedLayer = 0;
constexpr int32_t kReservedLayer = 1;
constexpr int32_t kClickMove = 1;

// The chances of confusion, by btlConfig entry.
constexpr uint32_t kPartyDivertChance = 68;
constexpr uint32_t kOtherDivertChance = 69;
constexpr uint32_t kPartyTurnChance = 70;
constexpr uint32_t kOtherTurnChance = 71;
constexpr uint32_t kGaugeCostTurnChance = 72;
constexpr uint32_t kGaugeUnitTurnChance = 73;
constexpr float kMissingChance = 0.5f;

enum class confusion_outcome { none, turned, walked_away };

const std::array<point_t, 8> kNeighbours = {
    {{0, -1}, {1, -1}, {1, 0}, {1, 1}, {0, 1}, {-1, 1}, {-1, 0}, {-1, -1}}};

bool draw_chance(unit_t& unit, double chance) {
  return status_block_t::roll_chance(confusion_record(unit).chance_deck, chance);
}

float chance_of(uint32_t entry) { return btl_config_float(entry, kMissingChance); }

// A neighbouring cell the unit's footprint fits: free of units and of reservations when one is,
// else free of units; none without either.
point_t wander_cell(const unit_t& unit) {
  const auto grid = unit.grid.lock();
  if (!grid) return {INT_MIN, INT_MIN};
  std::vector<point_t> unreserved, unoccupied;
  for (const point_t& step : kNeighbours) {
    const point_t cell{unit.cell.x + step.x, unit.cell.y + step.y};
    if (grid->shape_state(unit.footprint(), cell, &unit, kOccupiedLayer) != kFreeState) continue;
    unoccupied.push_back(cell);
    if (grid->shape_state(unit.footprint(), cell, &unit, kReservedLayer) == kFreeState)
      unreserved.push_back(cell);
  }
  const std::vector<point_t>& cells = unreserved.empty() ? unoccupied : unreserved;
  if (cells.empty()) return {INT_MIN, INT_MIN};
  return cells[NextRandom() % cells.size()];
}

void turn_at_random(unit_t& unit) { unit.set_facing(random_turn(unit.facing), true, true); }

// A wandering action sends the unit to a free neighbour instead; any other diverted action, or a
// wanderer without a free neighbour, turns it.
confusion_outcome divert(unit_t& unit, const actioninf_t& action) {
  if ((action.flags & kMayDivert) == kMayWander) {
    const point_t cell = wander_cell(unit);
    if (cell.x != INT_MIN) {
      unit.skill.combo_requests = 0;
      halt_walk(unit);
      unit.order_move(cell, kClickMove);
      return confusion_outcome::walked_away;
    }
  }
  turn_at_random(unit);
  return confusion_outcome::turned;
}

double turn_chance(const unit_t& unit, const actioninf_t& action) {
  if ((action.flags & kActionStartGaugeCost) != 0) return chance_of(kGaugeCostTurnChance);
  if ((action.flags & kActionStartGaugeUnit) != 0) return chance_of(kGaugeUnitTurnChance);
  return chance_of(unit.is_party ? kPartyTurnChance : kOtherTurnChance);
}

confusion_outcome confuse(unit_t& unit, const actioninf_t& action) {
  if ((action.flags & kMayDivert) != 0 && draw_chance(unit, 0.5)) {
    if (!draw_chance(unit, chance_of(unit.is_party ? kPartyDivertChance : kOtherDivertChance)))
      return confusion_outcome::none;
    return divert(unit, action);
  }
  if (!draw_chance(unit, turn_chance(unit, action))) return confusion_outcome::none;
  turn_at_random(unit);
  return confusion_outcome::turned;
}

}  // namespace

bool start_action(unit_t& unit, const actioninf_t* action, int32_t flag) {
  if (!unit.is_alive() || action == nullptr) return false;
  bool may_turn = flag == 0;
  if (flag == 0 && unit.status_active(item_effect_type::confuse)) {
    const confusion_outcome outcome = confuse(unit, *action);
    if (outcome == confusion_outcome::walked_away) return false;
    if (outcome == confusion_outcome::turned) may_turn = false;
  }
  const prepared_aim_t aim = prepare_action_aim(unit, action, may_turn);
  if (!aim.found) return false;
  return begin_approach(unit, action, aim.cell, aim.facing);
}

bool begin_approach(unit_t& unit, const actioninf_t* action, point_t cell, int32_t facing) {
  if (!unit.is_alive() || action == nullptr || action->motion == -1 || !unit.is_idle_alive() ||
      unit.is_paralysed())
    return false;
  unit.skill.combo_requests = 0;
  halt_walk(unit);
  if (!begin_action(unit, cell, action, facing == -1 ? unit.facing : facing)) return false;
  unit_t::skill_state_t& skill = unit.skill;
  skill.chain_action = action;
  skill.elapsed = 0.0;
  skill.combo_done = 0;
  skill.combo_requests = 0;
  return true;
}

}  // namespace orvane::battle
