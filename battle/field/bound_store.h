// The caches behind the bound shapes: interned point sets, shapes by id and aliases, and the shapes
// derived from them.
#pragma once

#include <array>
#include <map>
#include <set>
#include <utility>
#include <vector>

#include "battle/field/bound_shape.h"
#include "gamedata/field_voice_records.h"

namespace orvane::field {

// The eight direction sets of a shape before interning.
using direction_sets_t = std::array<point_set_t, kDirections>;

struct bound_store_t {
  std::set<point_set_t> sets;  // node-based: an interned set never moves
  std::map<bound_id, bound_shape_t> shapes;
  std::map<bound_id, const bound_shape_t*> aliases;
  std::array<std::map<const bound_shape_t*, bound_shape_t>, 2> rings;
  std::map<const bound_shape_t*, bound_shape_t> unions;
  std::map<std::pair<const bound_shape_t*, const bound_shape_t*>, bound_shape_t> intersections;
  std::map<std::pair<const bound_shape_t*, const bound_shape_t*>, bound_shape_t> pair_unions;
  std::map<std::pair<const bound_shape_t*, const bound_shape_t*>, bound_shape_t> combinations;
  std::array<std::map<const bound_shape_t*, bound_shape_t>, 2> dilations;
  int32_t references = 0;
};

bound_store_t& bound_store();

// Sorts, makes unique and interns each set, then sets the flags and the rectangle.
bound_shape_t make_bound_shape(direction_sets_t sets);

// The shapes drawn in the table's rows, and their aliases in row order.
struct bound_pictures_t {
  std::map<bound_id, direction_sets_t> shapes;
  std::vector<std::pair<bound_id, bound_id>> aliases;  // (alias, target)
};
bound_pictures_t read_bound_pictures(const boundinf_t* first, const boundinf_t* last);

}  // namespace orvane::field
