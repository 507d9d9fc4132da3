// The ways between fields and the events a stage or a script puts on a field: a link at an exit to
// another field's entrance, a warp from a cell to another field's cell (either hidden until the
// field is cleared), and a rectangle whose entry raises a script event.
#include <climits>
#include <cstdint>

#include "battle/mode/battle_system.h"

namespace orvane::battle {

namespace {

constexpr float kLinkMarkerSize = 3.0f;
constexpr cell_rect_t kNoRect{INT_MIN, INT_MIN, INT_MIN, INT_MIN};

}  // namespace

void system_t::add_event(battle::field_t& field, event_t event) {
  field.events.push_back(std::move(event));
  // The current field's list may have been empty until now; the scan finds it from here on.
  if (&field == current_battle_field()) current_events = &field.events;
}

cell_rect_t system_t::link_exit(int32_t id, int32_t exit, int32_t target_field,
                                int32_t target_entrance, bool hidden) {
  battle::field_t& field = loaded_field(id);
  if (hidden) {
    field.hidden_links.push_back({exit, target_field, target_entrance});
    return kNoRect;
  }
  const auto [first, last] = field.exits.equal_range(exit);
  if (first == last) return kNoRect;
  event_t link = make_link_event(field, centre_cell(first->second), target_field,
                                 {INT_MIN, target_entrance}, 0, kLinkMarkerSize);
  const cell_rect_t made = link.bounds;
  for (auto further = std::next(first); further != last; ++further)
    link.add_component(further->second);
  add_event(field, std::move(link));
  return made;
}

cell_rect_t system_t::add_warp(int32_t id, const cell_rect_t& rect, int32_t target_field,
                               point_t target_cell, int32_t facing, bool hidden) {
  battle::field_t& field = loaded_field(id);
  const point_t cell = centre_cell(rect);
  if (hidden) {
    field.hidden_warps.push_back({cell, target_field, target_cell, facing});
    return kNoRect;
  }
  event_t warp = make_link_event(field, cell, target_field, target_cell, facing, kLinkMarkerSize);
  const cell_rect_t made = warp.bounds;
  add_event(field, std::move(warp));
  return made;
}

void system_t::add_enter_rect_event(int32_t id, const cell_rect_t& rect, int32_t number) {
  if (id == 0 && current_field) id = current_field->number();
  add_event(loaded_field(id), make_enter_rect_event({rect}, number));
}

}  // namespace orvane::battle
