// The drain's heal: queued for the unit under the id its visual carries, paid when that visual
// arrives; a drain whose visual was not made pays at once, so no heal is lost or paid twice. What
// a field change clears of the drains and item-box lights is settled at once.
#include <algorithm>

#include "battle/mode/battle_system.h"
#include "battle/unit.h"

namespace orvane::battle {

namespace {

constexpr int32_t kDrainCode = 67;

void heal_if_alive(const std::shared_ptr<unit_t>& unit, float amount) {
  if (unit != nullptr && unit->is_alive()) unit->add_hp(amount);
}

}  // namespace

// The beam flies from the drained point to the drainer: the drainer's point is the dispatcher's
// target, whose screen point the beam heads for.
bool system_t::queue_drain(const field::field_location_t& target,
                           const field::field_location_t& source,
                           const std::shared_ptr<unit_t>& unit, float amount) {
  if (!(amount > 0)) return false;
  const int64_t id = ++last_drain_id;
  drain_queue.push_back({id, unit, amount});
  drain_in_dispatch = id;
  const bool made = create_action_effect(source, target, 1.0f, 1.0, kDrainCode);
  drain_in_dispatch = 0;
  if (!made) {
    pay_drain(id);
    return false;
  }
  return true;
}

void system_t::apply_queued_drain() {
  if (drain_queue.empty()) return;
  const queued_drain_t front = drain_queue.front();
  drain_queue.pop_front();
  heal_if_alive(front.unit.lock(), front.amount);
}

bool system_t::pay_drain(int64_t id) {
  const auto found = std::find_if(drain_queue.begin(), drain_queue.end(),
                                  [id](const queued_drain_t& entry) { return entry.id == id; });
  if (found == drain_queue.end()) return false;
  const queued_drain_t entry = *found;
  drain_queue.erase(found);
  heal_if_alive(entry.unit.lock(), entry.amount);
  return true;
}

void system_t::settle_cleared_effects() {
  std::deque<queued_drain_t> unpaid;
  unpaid.swap(drain_queue);
  for (const queued_drain_t& entry : unpaid) heal_if_alive(entry.unit.lock(), entry.amount);
  while (box_lights_in_flight > 0) on_item_box_light();
}

}  // namespace orvane::battle
