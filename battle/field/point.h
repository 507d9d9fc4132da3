// `orvane::point_t`: a cell of a field's grid, x the column along world x, y the row along world z.
#pragma once

#include <climits>
#include <cstdint>

namespace orvane {

struct point_t {
  int32_t x = 0;
  int32_t y = 0;

  bool operator==(const point_t&) const = default;
};

// The cell of nothing: no destination, no next step, no aim.
inline constexpr point_t kNoCell{INT_MIN, INT_MIN};

// Row by row: by y, then x.
inline bool operator<(const point_t& a, const point_t& b) {
  return a.y != b.y ? a.y < b.y : a.x < b.x;
}

}  // namespace orvane
