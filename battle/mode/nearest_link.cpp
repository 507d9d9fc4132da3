// The debug shortcut out of a field: the hidden links made, the link to the lowest-numbered field
// taken after every enemy of the field has fallen.
#include "battle/mode/battle_system.h"
#include "battle/mode/link_transition.h"
#include "battle/unit.h"

namespace orvane::battle {

namespace {

constexpr int32_t kDefeated = 0;

}  // namespace

bool system_t::take_nearest_link() {
  reveal_links(false);
  if (current_events == nullptr) return false;
  const event_t* nearest = nullptr;
  uint32_t nearest_number = 0;
  for (const event_t& event : *current_events) {
    if (event.type != event_link) continue;
    const auto destination = find_field(event.data1);
    if (!destination) continue;
    const auto number = static_cast<uint32_t>(destination->number());
    if (nearest != nullptr && number >= nearest_number) continue;
    nearest = &event;
    nearest_number = number;
  }
  if (nearest == nullptr) return false;
  const event_t link = *nearest;
  defeat_current_field();
  change_field_by_link(link);
  return true;
}

void system_t::defeat_current_field() {
  if (current_units == nullptr) return;
  units_iteration_t iteration(*current_units);
  for (const auto& unit : current_units->units()) {
    if (!unit || unit->is_party || !unit->is_alive()) continue;
    unit->set_hp(0.0f);
    notify_unit(*unit, kDefeated);
    unit->death_pending = true;
  }
}

}  // namespace orvane::battle
