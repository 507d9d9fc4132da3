// `battle::event_t`: one event record of a battle field (a link to another field, a rectangle whose
// entry raises a script event, a treasure-box marker, a cell event) over rectangles of grid cells,
// and the builders that make each kind.
#pragma once

#include <array>
#include <cstdint>
#include <vector>

#include "battle/field/point.h"

namespace orvane::field {
class field_t;
}

namespace orvane::battle {

class unit_t;

// Grid cells x0..x1, y0..y1, inclusive, with x0 <= x1 and y0 <= y1.
struct cell_rect_t {
  int32_t x0 = 0, y0 = 0, x1 = 0, y1 = 0;

  bool operator==(const cell_rect_t&) const = default;
  bool contains(point_t cell) const {
    return x0 <= cell.x && cell.x <= x1 && y0 <= cell.y && cell.y <= y1;
  }
};

// The rectangle with its corners ordered.
cell_rect_t normalised(cell_rect_t rect);
// x0 + (x1 - x0 + 1) / 2, likewise for y.
point_t centre_cell(const cell_rect_t& rect);

enum event_type : int32_t {
  event_link = 1,
  event_enter_rect = 2,
  event_box_marker = 3,
  event_cell = 4,
};

struct event_t {
  int32_t type = 0;
  std::vector<cell_rect_t> components;
  cell_rect_t bounds;
  bool inside = true;  // the player was inside at the last test
  bool consumed = false;
  std::array<float, 3> marker_point{};
  float marker_size = 0;
  double marker_timer = 0;
  // Link: the destination field (INT_MIN leaves the battle), its cell x (INT_MIN: the entrance
  // numbered data3), cell y or entrance, facing. Cell event: kind, amount.
  int32_t data1 = 0, data2 = 0, data3 = 0, data4 = 0;
  std::array<int32_t, 2> link_cell{};
  int32_t number = 0;              // enter rectangle: the event number
  const unit_t* marked = nullptr;  // treasure-box marker: the box it marks, never dereferenced

  // Appends the rectangle, normalised, and widens the bounds to hold it.
  void add_component(cell_rect_t rect);
  // Inside the bounds and, with two or more components, inside one of them.
  bool holds(point_t cell) const;
};

// The link on the cell: the 3 by 3 cells around it, its marker at the cell's centre. A destination
// x of INT_MIN takes the destination field's entrance numbered `destination.y`.
event_t make_link_event(const field::field_t& field, point_t link_cell, int32_t destination_field,
                        point_t destination, int32_t facing, float marker_size);
event_t make_enter_rect_event(const std::vector<cell_rect_t>& rects, int32_t number);
// A single-cell marker over the box standing on the cell.
event_t make_box_marker_event(const field::field_t& field, const unit_t& box, point_t cell,
                              float marker_size);
// A plus shape of five cells around the cell.
event_t make_cell_event(const field::field_t& field, point_t cell, int32_t kind, int32_t amount,
                        float marker_size);

}  // namespace orvane::battle
