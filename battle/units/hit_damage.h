// What a hit's avails do to one target: damage by the four formulas with their critical hits,
// outright defeat, and the signal to the attacker's controller.
#pragma once

#include <array>
#include <cmath>
#include <cstdint>
#include <functional>
#include <vector>

#include "gamedata/ability_records.h"

namespace orvane::battle {

class unit_t;
struct hit_record_t;

// The critical roll's fifteen numbers: the attacker's chance parts, the target's resistances, the
// chance and the flag (1 for a critical hit).
struct critical_record_t {
  std::array<float, 15> values{};
  float chance() const { return values[13]; }
  bool critical() const { return values[14] != 0.0f; }
};
critical_record_t roll_critical(const unit_t& attacker, unit_t& target, float base);

// One target of a hit event while its avails are applied.
struct avail_target_t {
  unit_t& attacker;
  unit_t& target;
  hit_record_t* record = nullptr;  // none while the target takes no avails
  hit_record_t* drain = nullptr;   // the drain back to the attacker, when the action drains
  uint32_t event_flags = 0;
  bool blocked = false;   // the target was invulnerable when the hit began
  int32_t hit_count = 1;  // damage is divided among this many hits
  bool critical = false;  // of the last critical roll
  float knock = NAN;      // the largest knock distance a damage gave
  bool damaged = false;
  bool bomb_hit = false;
};

// Applies one damage value (changed by the critical modifier when there is one) to the target:
// its defence, the hit count and the variation deck, the records and the hit points.
void deal_damage(avail_target_t& hit, float value, const std::function<float(float)>& modifier,
                 float knock);
// Applies the avails of kinds 1 to 9 in order.
void apply_hit_avails(avail_target_t& hit, const std::vector<const availinf_t*>& avails);

}  // namespace orvane::battle
