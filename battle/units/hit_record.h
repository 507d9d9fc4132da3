// `orvane::battle::hit_record_t`: what one action did to one target, totalled while the record is
// open and shown once when it closes.
#pragma once

#include <cstdint>
#include <memory>

namespace orvane::battle {

class unit_t;

struct hit_record_t {
  hit_record_t() = default;
  hit_record_t(const hit_record_t&) = default;  // the two references shared
  hit_record_t& operator=(const hit_record_t&) = default;
  // The source is left with no target and a zero total.
  hit_record_t(hit_record_t&& other) noexcept;
  hit_record_t& operator=(hit_record_t&& other) noexcept;

  // Subtracts the amount from the total (a damage lowers it).
  void add_damage(float amount);
  // Commits what the record totalled and releases it.
  void close();

  std::weak_ptr<unit_t> attacker;
  std::weak_ptr<unit_t> target;
  int32_t kind = 0;  // 1: the unit's own change of hit points
  float total = 0.0f;
};

hit_record_t open_hit_record(unit_t& attacker, unit_t& target, int32_t kind);
// Adds the amount to the total; not a number changes nothing, a total that is not a number starts
// again from 0.
void hit_record_add(hit_record_t& record, float amount);

}  // namespace orvane::battle
