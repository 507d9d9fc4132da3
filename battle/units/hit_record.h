// `orvane::battle::hit_record_t`: what one action did to one target, totalled while the record is
// open and shown once when it closes: one number above the unit, one voice, one drain back to the
// other unit.
#pragma once

#include <cmath>
#include <cstdint>
#include <memory>

#include "battle/field/field_location.h"

namespace orvane::battle {

class system_t;
class unit_t;

// What the drained unit gave up to the draining unit over an action.
struct absorbs_t {
  system_t* system = nullptr;
  std::weak_ptr<unit_t> drained;
  std::weak_ptr<unit_t> drainer;
  field::field_location_t drained_point;  // kind 1: world points
  field::field_location_t drainer_point;
  std::shared_ptr<int32_t> pending;  // the absorbs pending together
  float total = 0.0f;
};

struct hit_record_t {
  hit_record_t() = default;
  // A copy shares the two references and the totals but takes no drain: only one record may pay
  // it.
  hit_record_t(const hit_record_t& other);
  hit_record_t& operator=(const hit_record_t& other);
  // The source is left with no target, a zero total and no drain.
  hit_record_t(hit_record_t&& other) noexcept;
  hit_record_t& operator=(hit_record_t&& other) noexcept;
  ~hit_record_t() = default;

  // Subtracts the amount from the total (a damage lowers it).
  void add_damage(float amount);
  // Shows the number, plays the pending voice and starts the drain, then releases the record.
  void close();

  // The number above the shown unit: a loss by the kind's sign (or the total's for kind 0), in
  // whole points, ties to even; nothing for a total that is not a number. The total is spent.
  void show_popup();
  // The pending voice from the shown unit, once.
  void play_pending_voice();
  // Pays the drained total, scaled by the configuration and the absorbs pending together, back
  // to the draining unit; false without a drain.
  bool start_drain();

  std::weak_ptr<unit_t> attacker;  // the other unit
  std::weak_ptr<unit_t> target;    // the unit the record is shown on
  int32_t kind = 0;                // 1: the unit's own change of hit points; 0: by the total's sign
  float total = NAN;               // not a number: nothing recorded
  int32_t voice_category = 0;      // 0: none
  float voice_volume = 1.0f;
  float voice_pan = 0.0f;
  std::unique_ptr<absorbs_t> absorbs;
};

hit_record_t open_hit_record(unit_t& attacker, unit_t& target, int32_t kind);
// Adds the amount to the total; not a number changes nothing, a total that is not a number starts
// again from 0.
void hit_record_add(hit_record_t& record, float amount);
// Takes the amount into the record's drain, counted on the shared counter (made when empty);
// false for an amount not above 0 or, for a first drain, a unit that is gone.
bool add_absorb(std::shared_ptr<int32_t>& pending, hit_record_t& record, float amount);
// The share of its drain each of n absorbs pending together pays: (1 + half the harmonic sum up to
// n - 1) / n.
float absorb_share(int32_t pending);

}  // namespace orvane::battle
