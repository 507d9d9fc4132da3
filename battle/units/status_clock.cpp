// The status clock of a unit: it ends applications as they run out and whole conditions with them.
#include "battle/hud/hud_calls.h"
#include "battle/unit.h"
#include "battle/units/status_block.h"
#include "battle/units/status_effects.h"
#include "battle/units/status_entries.h"
#include "battle/units/unit_tick.h"

namespace orvane::battle {

namespace {

constexpr int32_t kShownIcons = 14;

void end_every_condition(unit_t& unit) {
  for (unit_t::status_entry_t& entry : *unit.status.entries) {
    entry.active = false;
    entry.applications.clear();
    entry.value0 = entry.value1 = 0.0f;
    entry.value2 = 1.0f;
  }
  refresh_status_value(unit, 0);
}

// Scans the entries from the first, starting again after each one that ends; whether any changed.
bool run_out_applications(unit_t& unit) {
  unit_t::status_entries_t& entries = *unit.status.entries;
  bool changed = false;
  for (int32_t index = 0; index < unit_t::status_count; ++index) {
    unit_t::status_entry_t& entry = entries[index];
    if (!entry.active) continue;
    const int32_t result = refresh_entry(entry, unit.status.clock);
    if (result == 0) continue;
    changed = true;
    if (result == 1) entry.active = false;
    refresh_status_value(unit, index);
    if (result == 1) index = -1;
  }
  return changed;
}

void show_conditions_on_hud(unit_t& unit) {
  if (!unit.is_focused()) return;
  for (int32_t icon = 1; icon <= kShownIcons; ++icon) refresh_status_icon(*unit.system, icon);
  refresh_status_row(*unit.system);
}

}  // namespace

bool status_block_t::advance(unit_t& unit, double step) {
  if (!battle_in_progress(unit)) return false;
  if (!unit.status.entries) return false;
  if (!unit.is_alive()) {
    end_every_condition(unit);
  } else {
    unit.status.clock += step;
    if (!run_out_applications(unit)) return true;
    release_idle_records(unit.status);
  }
  show_conditions_on_hud(unit);
  return true;
}

}  // namespace orvane::battle
