#include "battle/units/hit_record.h"

#include <cmath>
#include <utility>

#include "battle/unit.h"
#include "battle/units/later_steps.h"

namespace orvane::battle {

namespace {

std::weak_ptr<unit_t> weak_unit(unit_t& unit) {
  return std::static_pointer_cast<unit_t>(unit.weak_from_this().lock());
}

void add_to_total(hit_record_t& record, float amount) {
  if (std::isnan(amount)) return;
  if (std::isnan(record.total)) record.total = 0.0f;
  record.total += amount;
}

}  // namespace

hit_record_t::hit_record_t(hit_record_t&& other) noexcept
    : attacker(std::move(other.attacker)),
      target(std::exchange(other.target, {})),
      kind(other.kind),
      total(std::exchange(other.total, 0.0f)) {}

hit_record_t& hit_record_t::operator=(hit_record_t&& other) noexcept {
  attacker = std::move(other.attacker);
  target = std::exchange(other.target, {});
  kind = other.kind;
  total = std::exchange(other.total, 0.0f);
  return *this;
}

void hit_record_t::add_damage(float amount) { add_to_total(*this, -amount); }

void hit_record_t::close() {
  commit_hit_record(*this);
  *this = hit_record_t{};
}

hit_record_t open_hit_record(unit_t& attacker, unit_t& target, int32_t kind) {
  hit_record_t record;
  record.attacker = weak_unit(attacker);
  record.target = weak_unit(target);
  record.kind = kind;
  return record;
}

void hit_record_add(hit_record_t& record, float amount) { add_to_total(record, amount); }

}  // namespace orvane::battle
