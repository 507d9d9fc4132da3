// `orvane::point_t`: a cell of a field's grid, x the column along world x, y the row along world z.
#pragma once

#include <cstdint>

namespace orvane {

struct point_t {
  int32_t x = 0;
  int32_t y = 0;

  bool operator==(const point_t&) const = default;
};

// Row by row: by y, then x.
inline bool operator<(const point_t& a, const point_t& b) {
  return a.y != b.y ? a.y < b.y : a.x < b.x;
}

}  // namespace orvane
