// The battle's events: the player's cell tested against the current field's records, each record
// fired by its kind, the script functions queued with their arguments, the enemies waiting on an
// event number released, and the enter rectangles queried and removed by number.
#include <algorithm>
#include <climits>

#include "battle/field/cell_centre.h"
#include "battle/mode/battle_system.h"
#include "battle/mode/link_transition.h"
#include "battle/mode/script_arguments.h"
#include "services/skill_effects.h"

namespace orvane::battle {

namespace {

// The enter-rectangle number that holds bosses back until a script activates them.
constexpr int32_t kBossKey = INT32_MAX;
// Walking to a link, or stopping there.
constexpr int32_t kLinkWalk = 7;

// y fills the high 16 bits and x the low 16: (3, 2) gives 0x00020003. Masking x keeps a negative
// value from overwriting y, so (-1, 2) gives 0x0002FFFF.
int32_t pack_cell(int32_t x, int32_t y) {
  return static_cast<int32_t>((static_cast<uint32_t>(y) << 16) |
                              (static_cast<uint32_t>(x) & 0xFFFFu));
}

// The kind is tested as well, since a link or cell event may carry the same number.
bool is_enter_rect(const event_t& event, int32_t number) {
  return event.type == event_enter_rect && event.number == number;
}

bool holds_enter_rect(const battle::field_t& field, int32_t number) {
  return std::any_of(field.events.begin(), field.events.end(),
                     [number](const event_t& event) { return is_enter_rect(event, number); });
}

// Amount 1 gives 3.0, 2 gives 3.9, and 3 or more stays at 4.8.
float cure_size(int32_t amount) {
  return std::clamp(3.0f + static_cast<float>(amount - 1) / 2.0f * 1.8f, 3.0f, 4.8f);
}

}  // namespace

// Events fire on entering their area, not while standing in it: inside is set once one has fired
// and cleared when the player leaves.
void system_t::scan_events(bool suppress) {
  const auto& player = player_control.unit();
  if (current_events == nullptr || current_events->empty() || !player) return;
  bool removal_needed = false;
  for (event_t& event : *current_events) {
    if (event.consumed) {
      removal_needed = true;
    } else if (!event.holds(player->cell)) {
      event.inside = false;
    } else if (!event.inside) {
      // Suppressed events count as entered without firing, so the player must step out and back in
      // to trigger them. When fire_event returns false, inside stays false and the next scan tries
      // again.
      event.inside = suppress || fire_event(event);
      removal_needed |= event.consumed;
    }
  }
  // Erasing waits until the loop is over, because it would invalidate the loop's iterators.
  if (removal_needed)
    std::erase_if(*current_events, [](const event_t& event) { return event.consumed; });
}

bool system_t::fire_event(event_t& event) {
  const auto& player = player_control.unit();
  switch (event.type) {
    case event_link: {
      // Refusing leaves the event armed, so the link is taken by a later scan once the forced move
      // ends.
      if (player && player->in_forced_move()) return false;
      const point_t link_cell{event.link_cell[0], event.link_cell[1]};
      // A player already walking to the link cell keeps the current path; anyone else gets a new
      // order.
      if (player &&
          (!player->path.active || !player->is_moving() || player->get_order_cell() != link_cell))
        player->order_move(link_cell, kLinkWalk);
      start_link_transition(*this, event);
      return true;
    }
    case event_enter_rect: {
      // Fires once: scan_events sees this flag right after the call and drops the rectangle in the
      // same scan.
      event.consumed = true;
      const int32_t field_id = current_field ? current_field->number() : 0;
      queue_script_event(event.number, "battle_enter_rect",
                         {script_value_t::from_int(field_id),
                          script_value_t::from_int(pack_cell(event.bounds.x0, event.bounds.y0)),
                          script_value_t::from_int(pack_cell(event.bounds.x1, event.bounds.y1))});
      return true;
    }
    case event_cell:
      if (event.data1 == 1 && event.data2 > 0 && player) {
        player->add_gauge(event.data2);
        const auto grid = current_field ? current_field->grid() : nullptr;
        SkillEffectsServices().CreateCure(grid ? field::cell_centre(*grid, player->cell, 0.0f)
                                               : player->get_overlay_position(0.0f),
                                          cure_size(event.data2));
      }
      // Outside the condition, so the event is used up even when it gave no gauge.
      event.consumed = true;
      return true;
    // Other kinds count as fired, which keeps them from being tried on each scan while the player
    // stands inside.
    default: return true;
  }
}

void system_t::queue_script_event(int32_t number, const char* name,
                                  const std::vector<script_value_t>& arguments) {
  script_requests.hold = true;
  // The task captures this system and releases the enemies waiting on the number when it is run,
  // not here.
  script_requests.tasks.emplace_back([this, number] { return release_waiting(number); });
  battle_args_t args{script_value_t::from_int(quest_id()), script_value_t::from_int(number)};
  // The first two slots hold the quest and the event number. Arguments beyond the remaining slots
  // are dropped, and unused slots keep their initial value.
  std::copy_n(arguments.begin(), std::min(arguments.size(), args.size() - 2), args.begin() + 2);
  queue_battle_request(*this, name, args);
}

// Reports true even with no units, so as a queued task it has the same result either way. Party
// members, treasure boxes and units without a controller are passed over.
bool system_t::release_waiting(int32_t key) {
  if (current_units == nullptr) return true;
  units_iteration_t iteration(*current_units);
  for (const auto& unit : current_units->units()) {
    if (!unit || unit->is_party || unit->race_id() == RACE_TreasureBox || !unit->controller)
      continue;
    unit->controller->release_wait(key);
  }
  return true;
}

void system_t::release_start_waiters() {
  const battle::field_t* field = current_battle_field();
  // Without a boss rectangle on the current field no script would release these units, so they are
  // released at once; otherwise they wait until it fires or is removed.
  if (field == nullptr || !holds_enter_rect(*field, kBossKey)) release_waiting(kBossKey);
}

bool system_t::has_event(int32_t number, int32_t field_id) {
  // The cast gives null both for an unknown field and for one that is not a battle field.
  const auto* field = dynamic_cast<battle::field_t*>(find_field(field_id).get());
  return field != nullptr && holds_enter_rect(*field, number);
}

bool system_t::has_event_all_fields(int32_t number) {
  return any_field([number](battle::field_t& field) { return holds_enter_rect(field, number); });
}

bool system_t::remove_events(battle::field_t& field, int32_t number) {
  const size_t removed = std::erase_if(
      field.events, [number](const event_t& event) { return is_enter_rect(event, number); });
  // Waiting enemies are released only when a rectangle really went, so asking for an unknown
  // number has no effect.
  if (removed == 0) return false;
  release_waiting(number);
  return true;
}

bool system_t::remove_event(int32_t field_id, int32_t number) {
  auto* field = dynamic_cast<battle::field_t*>(find_field(field_id).get());
  return field != nullptr && remove_events(*field, number);
}

bool system_t::remove_event_all_fields(int32_t number) {
  bool removed = false;
  for (auto& [id, field] : fields) {
    if (auto* battle_field = dynamic_cast<battle::field_t*>(field.get()))
      removed |= remove_events(*battle_field, number);
  }
  return removed;
}

}  // namespace orvane::battle
