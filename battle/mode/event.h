// `battle::event_t`: one event record of a battle field (a link to another field, a rectangle whose
// entry raises a script event, a treasure-box marker, a cell event) over rectangles of grid cells.
#pragma once

#include <array>
#include <cstdint>
#include <vector>

namespace orvane::battle {

// Grid cells x0..x1, y0..y1, inclusive, with x0 <= x1 and y0 <= y1.
struct cell_rect_t {
  int32_t x0 = 0, y0 = 0, x1 = 0, y1 = 0;

  bool operator==(const cell_rect_t&) const = default;
};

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
  int32_t data1 = 0, data2 = 0, data3 = 0, data4 = 0;
  std::array<int32_t, 2> link_cell{};
};

}  // namespace orvane::battle
