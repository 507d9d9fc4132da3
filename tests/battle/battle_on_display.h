// What the battle's display suites share: the battle mode while its process runs, and the enemy
// of its current field.
#pragma once

#include <memory>

#include "battle/mode/battle_system.h"
#include "battle/unit.h"
#include "battle/units.h"
#include "core/process.h"

namespace display_test {

inline orvane::battle::system_t* RunningBattle() {
  auto* mode = dynamic_cast<orvane::system::system_t*>(FindProcess("battle"));
  return orvane::battle::as_battle(mode);
}

// The first unit of the enemy side on the current field that is not a treasure box.
inline std::shared_ptr<orvane::battle::unit_t> FirstEnemy(const orvane::battle::system_t& battle) {
  if (battle.current_units == nullptr) return nullptr;
  for (const auto& unit : battle.current_units->units())
    if (unit->side == 2 && unit->race_id() != orvane::battle::RACE_TreasureBox) return unit;
  return nullptr;
}

}  // namespace display_test
