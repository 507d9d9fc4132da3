/*
 * Shares ownership of the player control's bound unit, keeping it alive while held.
 */
#include "battle/mode/player_unit.h"

#include "battle/mode/battle_system.h"

namespace orvane::battle {

std::shared_ptr<unit_t> player_unit(const system_t* battle) {
  return battle != nullptr ? battle->player_control.unit() : nullptr;
}

}  // namespace orvane::battle
