/*
 * Sends changes of hit points and gauges through one store function per value, which limits the
 * new value, drops it if nothing changed, and otherwise writes it and refreshes the status panel.
 * The public functions differ in what they do around that store, such as opening a hit record or
 * starting the death.
 */
#include "battle/units/hit_points.h"

#include <algorithm>
#include <cmath>

#include "battle/hud/hud_calls.h"
#include "battle/unit.h"
#include "battle/units/hit_record.h"
#include "battle/units/unit_death.h"

namespace orvane::battle {

namespace {

// Below 1 is 0, except that the undying status keeps a living unit at 1. Not a number changes
// nothing.
void store_hp(unit_t& unit, float x) {
  if (std::isnan(x)) return;
  // With a maximum of 100, 0.6 becomes 0 and 150 becomes 100.
  float v = x < 1.0f ? 0.0f : std::min(x, unit.max_hp);
  if (v < 1.0f && unit.status.undying) v = 1.0f;
  if (v == unit.hp) return;
  unit.hp = v;
  refresh_panel_for(unit, false);
}

int32_t clamped_gauge(const unit_t& unit, int64_t v) {
  // Takes 64 bits, so a sum beyond the 32-bit range is limited before it is narrowed.
  if (v < 1) return 0;
  return static_cast<int32_t>(std::min<int64_t>(v, unit.gauge_max));
}

void store_gauge(unit_t& unit, int32_t v) {
  if (v == unit.gauge) return;
  unit.gauge = v;
  refresh_panel_for(unit, false);
}

void store_float_gauge(unit_t& unit, float v) {
  if (std::isnan(v)) return;
  // A negative maximum counts as 0, since std::clamp needs its lower bound not to exceed the upper
  // one.
  v = std::clamp(v, 0.0f, std::max(unit.fgauge_max, 0.0f));
  if (v == unit.fgauge) return;
  unit.fgauge = v;
  refresh_panel_for(unit, false);
}

}  // namespace

void refresh_panel_for(unit_t& unit, bool at_once) {
  // Relies on a focused unit having a battle system.
  if (unit.is_focused()) refresh_status_panel(*unit.system, at_once);
}

void set_unit_hp(unit_t& unit, float hp) { store_hp(unit, hp); }

// Opens no hit record, unlike add_unit_hp.
void add_unit_hp_direct(unit_t& unit, float amount) { store_hp(unit, unit.hp + amount); }

void add_unit_hp(unit_t& unit, float amount) {
  hit_record_t record = open_hit_record(unit, unit, 1);
  hit_record_add(record, amount);
  // The record is given the amount asked for, even where the limits let less through.
  store_hp(unit, unit.hp + amount);
  record.close();
}

void kill_unit(unit_t& unit) {
  // A second call on a fallen unit does nothing, so dying isn't started twice from here.
  if (!unit.is_alive()) return;
  unit.hp_dirty = true;
  store_hp(unit, 0.0f);
  start_dying(unit);
}

void set_unit_gauge(unit_t& unit, int32_t value) { store_gauge(unit, clamped_gauge(unit, value)); }

void add_unit_gauge(unit_t& unit, int32_t delta) {
  // Widened before adding: 2,000,000,000 twice would overflow 32 bits.
  store_gauge(unit, clamped_gauge(unit, int64_t{unit.gauge} + delta));
}

void set_unit_float_gauge(unit_t& unit, float value) { store_float_gauge(unit, value); }

void add_unit_float_gauge(unit_t& unit, float delta) {
  store_float_gauge(unit, unit.fgauge + delta);
}

}  // namespace orvane::battle
