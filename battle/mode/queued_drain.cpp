// The drain's heal: queued for the unit while its visual flies, paid when one arrives; a drain
// whose visual was not made pays at once, so no heal is lost.
#include "battle/mode/battle_system.h"
#include "battle/unit.h"

namespace orvane::battle {

namespace {

constexpr int32_t kDrainCode = 67;

void heal_if_alive(const std::shared_ptr<unit_t>& unit, float amount) {
  if (unit != nullptr && unit->is_alive()) unit->add_hp(amount);
}

}  // namespace

bool system_t::queue_drain(const field::field_location_t& target,
                           const field::field_location_t& source,
                           const std::shared_ptr<unit_t>& unit, float amount) {
  if (!(amount > 0)) return false;
  if (!create_action_effect(target, source, 1.0f, 1.0, kDrainCode)) {
    heal_if_alive(unit, amount);
    return false;
  }
  drain_queue.emplace_back(unit, amount);
  return true;
}

void system_t::apply_queued_drain() {
  if (drain_queue.empty()) return;
  const auto [unit, amount] = drain_queue.front();
  drain_queue.pop_front();
  heal_if_alive(unit.lock(), amount);
}

}  // namespace orvane::battle
