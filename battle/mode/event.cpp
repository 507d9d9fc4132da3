/*
 * Builds the event records of a battle field and answers whether a cell lies inside one. Each
 * builder goes through make_event, which adds the rectangles one by one while add_component keeps
 * a common bounding rectangle up to date. holds relies on those bounds as a quick first test, so
 * components should be added through add_component and not pushed directly. Builders with a marker
 * then set its point and size, and the data fields are filled last, with a meaning that depends on
 * the event type.
 */
#include "battle/mode/event.h"

#include <algorithm>
#include <cstdint>

#include "battle/field/cell_centre.h"
#include "battle/field/field.h"

namespace orvane::battle {

namespace {

constexpr float kMarkerHeight = 0.1f;

event_t make_event(int32_t type, const std::vector<cell_rect_t>& rects) {
  event_t event;
  event.type = type;
  for (const cell_rect_t& rect : rects) event.add_component(rect);
  return event;
}

void place_marker(event_t& event, const field::field_t& field, point_t cell, float size) {
  // Without a grid the marker point stays at zero, while the size is still set.
  if (const auto grid = field.grid()) {
    const D3DXVECTOR3 centre = field::cell_centre(*grid, cell, kMarkerHeight);
    event.marker_point = {centre.x, centre.y, centre.z};
  }
  event.marker_size = size;
}

// Cells come from stage files and scripts as any integers: the rectangle stops at the int range.
cell_rect_t around(point_t cell, int32_t reach_x, int32_t reach_y) {
  const auto shifted = [](int32_t coordinate, int32_t by) {
    // Widened before adding: a reach of 1 from INT32_MAX is cut back to INT32_MAX instead of
    // overflowing.
    const int64_t moved = int64_t{coordinate} + by;
    return static_cast<int32_t>(std::clamp<int64_t>(moved, INT32_MIN, INT32_MAX));
  };
  return {shifted(cell.x, -reach_x), shifted(cell.y, -reach_y), shifted(cell.x, reach_x),
          shifted(cell.y, reach_y)};
}

}  // namespace

cell_rect_t normalised(cell_rect_t rect) {
  return {std::min(rect.x0, rect.x1), std::min(rect.y0, rect.y1), std::max(rect.x0, rect.x1),
          std::max(rect.y0, rect.y1)};
}

// The difference taken wide; the middle lies between.
point_t centre_cell(const cell_rect_t& rect) {
  // Rounds up when there are two middle cells: 2 to 5 gives 4, while 2 to 4 gives 3. Expects low
  // not above high, as normalised leaves them.
  const auto middle = [](int64_t low, int64_t high) {
    return static_cast<int32_t>(low + (high - low + 1) / 2);
  };
  return {middle(rect.x0, rect.x1), middle(rect.y0, rect.y1)};
}

void event_t::add_component(cell_rect_t rect) {
  rect = normalised(rect);
  // The first rectangle replaces the default bounds; merging with them would pull cell (0, 0) into
  // the event.
  if (components.empty()) {
    bounds = rect;
  } else {
    bounds = {std::min(bounds.x0, rect.x0), std::min(bounds.y0, rect.y0),
              std::max(bounds.x1, rect.x1), std::max(bounds.y1, rect.y1)};
  }
  components.push_back(rect);
}

bool event_t::holds(point_t cell) const {
  if (!bounds.contains(cell)) return false;
  // A single component equals the bounds, so the first test has already settled it. With more, the
  // bounds may cover cells that belong to none.
  if (components.size() < 2) return true;
  return std::any_of(components.begin(), components.end(),
                     [cell](const cell_rect_t& rect) { return rect.contains(cell); });
}

event_t make_link_event(const field::field_t& field, point_t link_cell, int32_t destination_field,
                        point_t destination, int32_t facing, float marker_size) {
  event_t event = make_event(event_link, {around(link_cell, 1, 1)});
  place_marker(event, field, link_cell, marker_size);
  event.data1 = destination_field;
  event.data2 = destination.x;
  event.data3 = destination.y;
  event.data4 = facing;
  // Keeps the cell as given, even where the area around it was cut at the int range.
  event.link_cell = {link_cell.x, link_cell.y};
  return event;
}

event_t make_enter_rect_event(const std::vector<cell_rect_t>& rects, int32_t number) {
  event_t event = make_event(event_enter_rect, rects);
  event.number = number;
  return event;
}

event_t make_box_marker_event(const field::field_t& field, const unit_t& box, point_t cell,
                              float marker_size) {
  event_t event = make_event(event_box_marker, {around(cell, 0, 0)});
  place_marker(event, field, cell, marker_size);
  event.marked = &box;
  return event;
}

event_t make_cell_event(const field::field_t& field, point_t cell, int32_t kind, int32_t amount,
                        float marker_size) {
  // One column of three cells and one row of three, crossing at the cell. Around (5, 5) the corner
  // (6, 6) is within the bounds but in neither rectangle, so holds refuses it.
  event_t event = make_event(event_cell, {around(cell, 0, 1), around(cell, 1, 0)});
  place_marker(event, field, cell, marker_size);
  event.data1 = kind;
  event.data2 = amount;
  return event;
}

}  // namespace orvane::battle
