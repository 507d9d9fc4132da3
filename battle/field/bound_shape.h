// Bound shapes: sets of grid cells around a centre cell, one per facing, drawn in "btlBound" or
// made as diamonds, kept with every shape derived from them in process-wide caches.
#pragma once

#include <array>
#include <cstdint>
#include <vector>

#include "battle/field/point.h"

namespace orvane::field {

using bound_id = int32_t;
using direction_id = int32_t;  // 0 to 7
using point_set_t = std::vector<point_t>;

inline constexpr int kDirections = 8;

struct bound_shape_t {
  bool empty = true;                    // every direction set is empty
  bool single = false;                  // every direction set holds exactly one point
  bool origin_only = false;             // every direction set is exactly {(0, 0)}
  bool same_for_all_directions = true;  // the four rotations of each layer are equal
  int32_t min_x = 0, min_y = 0, max_x = 0, max_y = 0;  // over all points
  // Set d for facing d: sorted by y, then x, without duplicates; interned, so equal sets are the
  // same object.
  std::array<const point_set_t*, kDirections> sets{};
};

// Never null: a shape of the table, an alias of one, a diamond for ids 1 to 9, else the empty shape.
const bound_shape_t* find_bound(bound_id id);
// Mode 0: the cells next to the shape across an edge; mode 1: across an edge or a corner; without
// the shape's own cells. Any other mode gives find_bound(0).
const bound_shape_t* find_ring_bound(const bound_shape_t* shape, int mode);
// Every direction set the union of the eight. Raises the bound reference count.
const bound_shape_t* bound_all_directions(const bound_shape_t* shape);
// Per direction the cells in both; an empty shape stands for no restriction. Raises the count.
const bound_shape_t* bound_intersection(const bound_shape_t* a, const bound_shape_t* b);
// Per direction the cells in either. Raises the count.
const bound_shape_t* bound_union(const bound_shape_t* a, const bound_shape_t* b);
// Per direction every offset of the shape added to every offset of the footprint: the cells the
// footprint covers anywhere on the shape. Raises the count.
const bound_shape_t* bound_combined(const bound_shape_t* shape, const bound_shape_t* footprint);
// The shape grown by one cell: united with its ring of mode 0 (edges) or 1 (edges and corners), so
// that growing it again leaves no holes. Raises the count.
const bound_shape_t* find_dilated_bound(const bound_shape_t* shape, int mode);
bool bound_contains(const bound_shape_t* shape, point_t origin, direction_id direction,
                    point_t cell);
bool bounds_overlap(point_t a, const bound_shape_t* shape_a, direction_id direction_a, point_t b,
                    const bound_shape_t* shape_b, direction_id direction_b);

// Every holder of a shape pointer counts itself while it holds one; the caches are not cleared
// while the count is above 0.
void add_bound_reference();
void release_bound_reference();
int32_t bound_reference_count();
// Empties every cache when no holder is left; the next find_bound reads the table again.
void clear_bound_caches();

}  // namespace orvane::field
