// Avail lists applied to a unit one avail after the other, and an item used on a unit from the
// battle's item panel.
#pragma once

#include <cstdint>
#include <vector>

#include "battle/unit.h"
#include "gamedata/ability_records.h"

namespace orvane::battle {

struct hit_record_t;

// Applies every avail of the list in order (null ones skipped); whether any applied. An invincible
// or resurrecting unit, or one with the invincibility bonus, is protected from bad conditions even
// when the caller did not ask for it.
bool apply_avails(unit_t& unit, const std::vector<const availinf_t*>& avails, hit_record_t* record,
                  bool protect, int32_t display, int32_t notify);

// Uses an item of these avails on the unit inside one hit record; a defeated unit only when
// forced. A confused unit standing free may first turn at random. Whether any avail applied.
bool use_item(unit_t& unit, const std::vector<const availinf_t*>& avails, bool force);

}  // namespace orvane::battle
