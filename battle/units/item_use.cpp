/*
 * Runs lists of avails against a unit. Using an item may first turn a confused unit, then opens a
 * hit record with that unit as both attacker and target, sends the list through the shared apply
 * loop and closes the record. The record has to stay open until the loop ends, because each avail
 * is handed a pointer to it.
 */
#include "battle/units/item_use.h"

#include "battle/units/effect_avails.h"
#include "battle/units/hit_record.h"
#include "battle/units/status_block.h"
#include "gamedata/btl_config.h"
#include "gamedata/item_effect_type.h"

namespace orvane::battle {

namespace {

constexpr uint32_t kConfusedItemTurn = 74;
constexpr int32_t kOwnHitRecord = 0;
constexpr int32_t kShownOnSuccess = 1;

bool stands_free(const unit_t& unit) {
  return unit.skill.action == nullptr && !unit.is_moving() && !unit.knocked && !unit.victory_pose &&
         !unit.dying;
}

void maybe_turn_confused(unit_t& unit) {
  if (!unit.is_alive() || !unit.status_active(item_effect_type::confuse) || !stands_free(unit))
    return;
  const double chance = btl_config_float(kConfusedItemTurn, 0.5f);
  const status_block_t::facing_t turn = status_block_t::confused_facing(unit, unit.facing, chance);
  if (turn.turned) unit.set_facing(turn.direction, false, true);
}

}  // namespace

bool apply_avails(unit_t& unit, const std::vector<const availinf_t*>& avails, hit_record_t* record,
                  bool protect, int32_t display, int32_t notify) {
  protect = protect || unit.is_status_immune();
  bool applied = false;
  for (const availinf_t* avail : avails) {
    // The call stands on the right of |=, so later avails still run after one has applied.
    if (avail != nullptr)
      applied |= apply_effect_avail(unit, *avail, record, protect, display, notify != 0);
  }
  return applied;
}

bool use_item(unit_t& unit, const std::vector<const availinf_t*>& avails, bool force) {
  if (avails.empty() || (!unit.is_alive() && !force)) return false;
  maybe_turn_confused(unit);
  // The loop walks a copy, so a change to the caller's list while effects run cannot invalidate
  // its iterators.
  const std::vector<const availinf_t*> copied = avails;
  hit_record_t record = open_hit_record(unit, unit, kOwnHitRecord);
  const bool applied = apply_avails(unit, copied, &record, false, kShownOnSuccess, 0);
  record.close();
  return applied;
}

}  // namespace orvane::battle
