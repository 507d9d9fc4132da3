/*
 * Keeps, for each condition, a queue of applications sorted by end time and the values the entry
 * shows for them. End times are absolute on the unit's status clock, so waiting applications need
 * no countdown of their own. Adding may replace the shown values at once, while refresh_entry
 * later drops what has ended and works them out again from the rest. Poison, paralysis and
 * confusion also have side records, which are freed once their entry is inactive.
 */
#include "battle/units/status_entries.h"

#include <algorithm>

#include "battle/bad_index_log.h"
#include "battle/hud/hud_calls.h"
#include "battle/units/status_effects.h"
#include "gamedata/item_effect_type.h"

namespace orvane::battle {

namespace {

constexpr int32_t kFirstAilment = item_effect_type::poison;
constexpr int32_t kLastAilment = item_effect_type::speed_down;
constexpr int32_t kStatusEntriesShownIcons = 14;

bool is_ailment(int32_t index) { return index >= kFirstAilment && index <= kLastAilment; }

bool entry_active(const unit_t::statuses_t& status, int32_t index) {
  return status.entries && (*status.entries)[index].active;
}

// Clearing a status only switches its active flag off, so old values and applications may still be
// here and must be wiped before the entry is used again.
void start_entry(unit_t::status_entry_t& entry) {
  entry.value0 = 0.0f;
  entry.value1 = 0.0f;
  entry.value2 = 1.0f;
  entry.active = true;
  entry.applications.clear();
  entry.visual_timer = 0.0;
}

}  // namespace

// The reference is good only until release_idle_records frees the record, so it should not be kept
// across steps.
unit_t::confusion_t& confusion_record(unit_t& unit) {
  if (!unit.status.confusion) unit.status.confusion = std::make_unique<unit_t::confusion_t>();
  return *unit.status.confusion;
}

unit_t::paralysis_t& paralysis_record(unit_t& unit) {
  if (!unit.status.paralysis) unit.status.paralysis = std::make_unique<unit_t::paralysis_t>();
  return *unit.status.paralysis;
}

double& poison_accumulator(unit_t& unit) {
  if (!unit.status.poison_clock) unit.status.poison_clock = std::make_unique<double>(0.0);
  return *unit.status.poison_clock;
}

bool add_application(unit_t::status_entry_t& entry, const unit_t::status_application_t& app) {
  // The upper bound puts an application after those with the same end time, and the front is
  // always the next to end, which refresh_entry relies on.
  const auto later = std::upper_bound(
      entry.applications.begin(), entry.applications.end(), app.end_time,
      [](double end, const unit_t::status_application_t& queued) { return end < queued.end_time; });
  entry.applications.insert(later, app);
  // The size is tested after the insertion, so a first application is shown even when its values
  // are 0. A weaker one just waits in the queue.
  const bool stronger =
      app.value0 > entry.value0 || app.value1 > entry.value1 || entry.applications.size() == 1;
  if (!stronger) return false;
  const bool changed =
      entry.value0 != app.value0 || entry.value1 != app.value1 || entry.value2 != app.value2;
  entry.value0 = app.value0;
  entry.value1 = app.value1;
  entry.value2 = app.value2;
  return changed;
}

int32_t refresh_entry(unit_t::status_entry_t& entry, double clock) {
  auto& queue = entry.applications;
  // Looking at the front is enough because the queue is sorted. An end time equal to the clock
  // counts as over: at clock 10, ends of 8 and 10 go and 12 stays.
  if (queue.empty() || queue.front().end_time > clock) return 0;
  while (!queue.empty() && queue.front().end_time <= clock) queue.pop_front();
  if (queue.empty()) {
    entry.value0 = 0.0f;
    entry.value1 = 0.0f;
    entry.value2 = 1.0f;
    return 1;
  }
  using app_t = unit_t::status_application_t;
  // The first and second values may come from different applications, and the third is the larger
  // of those two applications' own. If (2, 1, 1) and (1, 3, 2) remain, the entry shows 2, 3, 2.
  const auto strongest =
      std::max_element(queue.begin(), queue.end(),
                       [](const app_t& a, const app_t& b) { return a.value0 < b.value0; });
  const auto longest =
      std::max_element(queue.begin(), queue.end(),
                       [](const app_t& a, const app_t& b) { return a.value1 < b.value1; });
  entry.value0 = strongest->value0;
  entry.value1 = longest->value1;
  entry.value2 = std::max(strongest->value2, longest->value2);
  return -1;
}

void release_idle_records(unit_t::statuses_t& status) {
  if (!entry_active(status, item_effect_type::poison)) status.poison_clock.reset();
  if (!entry_active(status, item_effect_type::paralyze)) status.paralysis.reset();
  if (!entry_active(status, item_effect_type::confuse)) status.confusion.reset();
}

bool add_unit_status(unit_t& unit, int32_t index, float value0, float value1, float value2,
                     double duration) {
  if (!accept_effect_index(index, "status")) return false;
  if (is_ailment(index) && unit.is_status_immune()) return false;
  unit_t::status_entry_t& entry = unit.status_entries()[index];
  if (!entry.active) start_entry(entry);
  if (add_application(entry, {value0, value1, value2, unit.status.clock + duration}))
    refresh_status_value(unit, index);
  if (unit.is_focused()) {
    refresh_status_icon(*unit.system, index);
    refresh_status_row(*unit.system);
  }
  // The refusal above only stops new ailments; those already on are removed here once the unit
  // counts as immune.
  if (index == item_effect_type::invincibility && unit.is_status_immune()) {
    for (int32_t ailment = kFirstAilment; ailment <= kLastAilment; ++ailment)
      clear_unit_status(unit, ailment);
  }
  return true;
}

void clear_unit_status(unit_t& unit, int32_t index) {
  if (!accept_effect_index(index, "status") || !entry_active(unit.status, index)) return;
  (*unit.status.entries)[index].active = false;
  // This has to follow the clearing of the flag, since a side record is freed only when its entry
  // is inactive.
  release_idle_records(unit.status);
  refresh_status_value(unit, 0);
  if (!unit.is_focused()) return;
  for (int32_t icon = 1; icon <= kStatusEntriesShownIcons; ++icon)
    refresh_status_icon(*unit.system, icon);
  refresh_status_overlay(*unit.system);
}

void reset_unit_statuses(unit_t& unit) {
  // With the entries gone every status reads as inactive, so the release below frees all three
  // side records.
  unit.status.entries.reset();
  unit.status.ring_timer = 0.0;
  release_idle_records(unit.status);
}

}  // namespace orvane::battle
