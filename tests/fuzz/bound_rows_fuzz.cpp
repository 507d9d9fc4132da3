// Fuzzes the bound pictures: any bytes as rows of the bound table make shapes whose sets are sorted,
// unique and inside their rectangles, and whose rings, unions, intersections and queries answer.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <deque>
#include <vector>

#include "battle/field/bound_store.h"

namespace {

using namespace orvane::field;

void check(const bound_shape_t& shape) {
  for (const point_set_t* set : shape.sets) {
    if (!std::is_sorted(set->begin(), set->end()) ||
        std::adjacent_find(set->begin(), set->end()) != set->end())
      std::abort();
    for (const orvane::point_t& p : *set) {
      if (p.x < shape.min_x || p.x > shape.max_x || p.y < shape.min_y || p.y > shape.max_y)
        std::abort();
    }
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  std::vector<boundinf_t> rows(size / sizeof(boundinf_t));
  if (!rows.empty()) std::memcpy(rows.data(), data, rows.size() * sizeof(boundinf_t));
  const bound_pictures_t pictures = read_bound_pictures(rows.data(), rows.data() + rows.size());
  std::deque<bound_shape_t> shapes;
  for (const auto& [id, sets] : pictures.shapes) shapes.push_back(make_bound_shape(sets));
  int32_t held = 0;
  for (const bound_shape_t& shape : shapes) {
    check(shape);
    check(*find_ring_bound(&shape, 0));
    check(*find_ring_bound(&shape, 1));
    check(*bound_all_directions(&shape));
    check(*bound_intersection(&shape, &shapes.front()));
    held += 2;
    bound_contains(&shape, {3, -2}, 5, {4, 0});
    bounds_overlap({0, 0}, &shape, 1, {2, 1}, &shapes.back(), 6);
  }
  for (int32_t i = 0; i < held; ++i) release_bound_reference();
  clear_bound_caches();
  return 0;
}
