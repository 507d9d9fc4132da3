// A unit's timed statuses: applying one (refused for an ailment while the unit is immune), clearing
// one, and the side records that live while poison, paralysis or confusion is on.
#pragma once

#include <cstdint>

#include "battle/unit.h"

namespace orvane::battle {

bool add_unit_status(unit_t& unit, int32_t index, float value0, float value1, float value2,
                     double duration);
void clear_unit_status(unit_t& unit, int32_t index);
// Frees every entry and every side record, and restarts the colour-ring clock.
void reset_unit_statuses(unit_t& unit);

// The side records, each made on first use.
unit_t::confusion_t& confusion_record(unit_t& unit);
unit_t::paralysis_t& paralysis_record(unit_t& unit);
double& poison_accumulator(unit_t& unit);

// Queues the application in end-time order; the entry shows it when it is stronger in its first or
// second value, or the only one. True when the shown values changed.
bool add_application(unit_t::status_entry_t& entry, const unit_t::status_application_t& app);
// Drops the applications that ended by the clock. 0: nothing changed; 1: none is left and the entry
// ends (its values back to 0, 0, 1); -1: the values changed to the strongest that remain.
int32_t refresh_entry(unit_t::status_entry_t& entry, double clock);
// Frees the side records whose statuses are off.
void release_idle_records(unit_t::statuses_t& status);

}  // namespace orvane::battle
