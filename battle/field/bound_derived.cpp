// Shapes made from shapes: neighbour rings, the union of all directions, intersections, unions,
// combinations with a footprint and dilations, each built once and cached.
#include <algorithm>
#include <functional>

#include "battle/field/bound_store.h"

namespace orvane::field {

namespace {

// Collects the neighbours of each point, then takes the set's own points away. The lone cell (0,
// 0) gives 4 cells in mode 0 and 8 in mode 1.
point_set_t ring_of(const point_set_t& set, int mode) {
  point_set_t ring;
  for (const point_t& p : set) {
    for (int32_t dy = -1; dy <= 1; ++dy) {
      for (int32_t dx = -1; dx <= 1; ++dx) {
        // True when exactly one of the two steps is 0, which leaves out the centre and the
        // corners.
        const bool edge = (dx == 0) != (dy == 0);
        if (mode == 1 ? (dx != 0 || dy != 0) : edge) ring.push_back({p.x + dx, p.y + dy});
      }
    }
  }
  // set_difference needs both inputs in the same order; the shape's set is interned and so already
  // sorted.
  std::sort(ring.begin(), ring.end());
  ring.erase(std::unique(ring.begin(), ring.end()), ring.end());
  point_set_t outside;
  std::set_difference(ring.begin(), ring.end(), set.begin(), set.end(),
                      std::back_inserter(outside));
  return outside;
}

// The points of the smaller set (a's when the sizes are equal) found in the other, in order.
point_set_t common_points(const point_set_t& a, const point_set_t& b) {
  const point_set_t& smaller = b.size() < a.size() ? b : a;
  const point_set_t& other = &smaller == &a ? b : a;
  point_set_t common;
  for (const point_t& p : smaller) {
    if (std::binary_search(other.begin(), other.end(), p)) common.push_back(p);
  }
  return common;
}

// Comparing pointers is enough, since equal sets are one interned object.
bool all_sets_equal(const bound_shape_t& shape) {
  return std::all_of(shape.sets.begin(), shape.sets.end(),
                     [&](const point_set_t* set) { return set == shape.sets[0]; });
}

point_set_t merged_points(const point_set_t& a, const point_set_t& b) {
  point_set_t all;
  std::set_union(a.begin(), a.end(), b.begin(), b.end(), std::back_inserter(all));
  return all;
}

// The sums may be unsorted and repeated until make_bound_shape tidies them: {(0, 0), (1, 0)}
// summed with itself gives (1, 0) twice and ends as 3 cells.
point_set_t summed_points(const point_set_t& a, const point_set_t& b) {
  point_set_t sums;
  for (const point_t& p : a)
    for (const point_t& q : b) sums.push_back({p.x + q.x, p.y + q.y});
  return sums;
}

// The shape whose direction d is `combine` of the two shapes' sets d.
template <typename Combine>
bound_shape_t per_direction(const bound_shape_t* a, const bound_shape_t* b, Combine combine) {
  direction_sets_t sets;
  for (int d = 0; d < kDirections; ++d) sets[d] = combine(*a->sets[d], *b->sets[d]);
  return make_bound_shape(std::move(sets));
}

// Puts the pair in one order, so that (a, b) and (b, a) share a cache entry. std::less orders
// unrelated pointers, which a plain < does not promise.
std::pair<const bound_shape_t*, const bound_shape_t*> ordered(const bound_shape_t* a,
                                                              const bound_shape_t* b) {
  return std::less<const bound_shape_t*>()(a, b) ? std::make_pair(a, b) : std::make_pair(b, a);
}

// Runs make only on a miss. The returned address stays valid while the cache grows, as map nodes
// do not move.
template <typename Key, typename Make>
const bound_shape_t* cached_shape(std::map<Key, bound_shape_t>& cache, const Key& key, Make make) {
  auto found = cache.find(key);
  if (found == cache.end()) found = cache.emplace(key, make()).first;
  return &found->second;
}

}  // namespace

// Takes no reference itself, unlike the functions below.
const bound_shape_t* find_ring_bound(const bound_shape_t* shape, int mode) {
  if (mode != 0 && mode != 1) return find_bound(0);
  return cached_shape(bound_store().rings[mode], shape, [&] {
    direction_sets_t sets;
    for (int d = 0; d < kDirections; ++d) sets[d] = ring_of(*shape->sets[d], mode);
    return make_bound_shape(std::move(sets));
  });
}

const bound_shape_t* bound_all_directions(const bound_shape_t* shape) {
  // Counted before the early return, so that the caller owes one release whichever way the shape
  // comes back.
  add_bound_reference();
  if (shape->empty || shape->origin_only || all_sets_equal(*shape)) return shape;
  return cached_shape(bound_store().unions, shape, [&] {
    point_set_t all;
    for (const point_set_t* set : shape->sets) all.insert(all.end(), set->begin(), set->end());
    direction_sets_t sets;
    sets.fill(all);
    return make_bound_shape(std::move(sets));
  });
}

const bound_shape_t* bound_intersection(const bound_shape_t* a, const bound_shape_t* b) {
  add_bound_reference();
  // Only a shape with all eight sets empty lifts the restriction; a single empty set leaves that
  // facing with no common cell.
  if (a->empty) return b;
  if (b->empty || (a->origin_only && b->origin_only)) return a;
  return cached_shape(bound_store().intersections, ordered(a, b),
                      [&] { return per_direction(a, b, common_points); });
}

const bound_shape_t* bound_union(const bound_shape_t* a, const bound_shape_t* b) {
  add_bound_reference();
  if (a == b || b->empty) return a;
  if (a->empty) return b;
  return cached_shape(bound_store().pair_unions, ordered(a, b),
                      [&] { return per_direction(a, b, merged_points); });
}

// An empty set on either side gives an empty sum. A row of x from -1 to 1 combined with the same
// row covers x from -2 to 2, 5 cells.
const bound_shape_t* bound_combined(const bound_shape_t* shape, const bound_shape_t* footprint) {
  add_bound_reference();
  return cached_shape(bound_store().combinations, std::make_pair(shape, footprint),
                      [&] { return per_direction(shape, footprint, summed_points); });
}

const bound_shape_t* find_dilated_bound(const bound_shape_t* shape, int mode) {
  if (mode != 0 && mode != 1) {
    add_bound_reference();
    return find_bound(0);
  }
  // The ring adds no count, so the whole call raises it by one. A single cell grows to 5 in mode 0
  // and to 9 in mode 1.
  const bound_shape_t* ring = find_ring_bound(shape, mode);
  add_bound_reference();
  return cached_shape(bound_store().dilations[mode], shape,
                      [&] { return per_direction(shape, ring, merged_points); });
}

}  // namespace orvane::field
