/*
 * Supplies the test of whether an action would change anything on a unit, and puts it into the
 * shared services table.
 */
#include "battle/interim_units.h"

#include "battle/unit.h"
#include "services/battle_units.h"

namespace orvane::battle {

namespace {

bool is_action_effective(const actioninf_t* action, const unit_t& unit) {
  if (action == nullptr) return true;
  constexpr uint32_t kHeals = 0x80000000u, kStatusBits = 0x7f;
  const bool heals = (action->flags & kHeals) != 0;
  const uint32_t statuses = action->flags2 & kStatusBits;
  if (!heals && statuses == 0) return true;
  if (heals && unit.is_hurt()) return true;
  // Bit n stands for status n + 1, so bits 0x5 test statuses 1 and 3; one inactive status is
  // enough.
  for (int32_t bit = 0; bit < 7; ++bit) {
    if ((statuses >> bit & 1) != 0 && !unit.status_active(bit + 1)) return true;
  }
  return false;
}

}  // namespace

void install_interim_units() {
  battle_units_services& table = BattleUnitsServices();
  table.is_action_effective = is_action_effective;
}

}  // namespace orvane::battle
