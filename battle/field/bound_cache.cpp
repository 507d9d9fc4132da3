// The shape caches: interning, flags and rectangles, lookups by id and the reference count.
#include <algorithm>
#include <climits>
#include <cstdlib>

#include "battle/field/bound_store.h"
#include "gamedata/field_voice_tables.h"

namespace orvane::field {

namespace {

// Gives equal point sets one address, so shape code can compare sets by pointer. Sorting comes
// first because unique drops only neighbouring duplicates, and the binary searches need the order.
const point_set_t* intern(point_set_t points) {
  std::sort(points.begin(), points.end());
  points.erase(std::unique(points.begin(), points.end()), points.end());
  // Inserting a set already held returns the stored one, whose address lasts until the caches are
  // cleared.
  return &*bound_store().sets.insert(std::move(points)).first;
}

// Compares interned pointers, not points: the even facings must share set 0 and the odd facings
// set 1. Sets 0 and 1 may still differ.
bool same_for_all_directions(const bound_shape_t& shape) {
  const auto& s = shape.sets;
  return s[2] == s[0] && s[4] == s[0] && s[6] == s[0] && s[3] == s[1] && s[5] == s[1] &&
         s[7] == s[1];
}

void set_flags_and_rectangle(bound_shape_t& shape) {
  shape.empty = shape.single = shape.origin_only = true;
  shape.same_for_all_directions = same_for_all_directions(shape);
  int examined = kDirections;
  // One facing stands for all eight when sets 0 and 1 agree too, and two do when they differ; the
  // rest would add no new point.
  if (shape.same_for_all_directions) examined = shape.sets[0] == shape.sets[1] ? 1 : 2;
  shape.min_x = shape.min_y = INT_MAX;
  shape.max_x = shape.max_y = INT_MIN;
  for (int d = 0; d < examined; ++d) {
    const point_set_t& set = *shape.sets[d];
    // A set of any size but one clears both flags; a lone point off the centre, say (1, 0), clears
    // only origin_only.
    if (set.size() != 1) shape.single = shape.origin_only = false;
    if (set.size() == 1 && set.front() != point_t{0, 0}) shape.origin_only = false;
    if (set.empty()) continue;
    shape.empty = false;
    for (const point_t& p : set) {
      shape.min_x = std::min(shape.min_x, p.x);
      shape.min_y = std::min(shape.min_y, p.y);
      shape.max_x = std::max(shape.max_x, p.x);
      shape.max_y = std::max(shape.max_y, p.y);
    }
  }
  // Replaces the inverted INT_MAX and INT_MIN limits, which no point has narrowed.
  if (shape.empty) shape.min_x = shape.min_y = shape.max_x = shape.max_y = 0;
  if (shape.empty || shape.origin_only) shape.same_for_all_directions = true;
}

// The diamond of ids 1 to 9 (radius id - 1), else the empty shape.
direction_sets_t default_sets(bound_id id) {
  direction_sets_t sets;
  if (id < 1 || id > 9) return sets;
  // Id 2 has radius 1 and gives 5 cells, the centre and its four edge neighbours; id 3 gives 13.
  const int32_t r = id - 1;
  point_set_t diamond;
  for (int32_t y = -r; y <= r; ++y) {
    for (int32_t x = -r; x <= r; ++x) {
      if (std::abs(x) + std::abs(y) <= r) diamond.push_back({x, y});
    }
  }
  sets.fill(diamond);
  return sets;
}

void build_from_table() {
  bound_store_t& store = bound_store();
  bound_pictures_t pictures = read_bound_pictures(bound_table.begin(), bound_table.end());
  for (auto& [id, sets] : pictures.shapes) store.shapes[id] = make_bound_shape(std::move(sets));
  // A later alias of an id, in ascending target order, replaces an earlier one; an alias of a
  // missing shape or of another alias is dropped.
  std::sort(pictures.aliases.begin(), pictures.aliases.end());
  for (const auto& [alias, target] : pictures.aliases) {
    const auto shape = store.shapes.find(target);
    // Points into a map node, which later insertions do not move.
    if (shape != store.shapes.end()) store.aliases[alias] = &shape->second;
  }
}

const bound_shape_t* cached(bound_id id) {
  bound_store_t& store = bound_store();
  if (const auto shape = store.shapes.find(id); shape != store.shapes.end()) return &shape->second;
  if (const auto alias = store.aliases.find(id); alias != store.aliases.end()) return alias->second;
  return nullptr;
}

}  // namespace

bound_store_t& bound_store() {
  static bound_store_t store;
  return store;
}

bound_shape_t make_bound_shape(direction_sets_t sets) {
  bound_shape_t shape;
  for (int d = 0; d < kDirections; ++d) shape.sets[d] = intern(std::move(sets[d]));
  set_flags_and_rectangle(shape);
  return shape;
}

// The table is read on a miss while no shape is stored. The default shape must come after that:
// stored earlier, it would make the map non-empty and keep the table from being read. Unknown ids
// are cached too, so a repeat finds the same pointer.
const bound_shape_t* find_bound(bound_id id) {
  if (const bound_shape_t* shape = cached(id)) return shape;
  if (bound_store().shapes.empty()) {
    build_from_table();
    if (const bound_shape_t* shape = cached(id)) return shape;
  }
  return &bound_store().shapes.emplace(id, make_bound_shape(default_sets(id))).first->second;
}

void add_bound_reference() { ++bound_store().references; }
void release_bound_reference() { --bound_store().references; }
int32_t bound_reference_count() { return bound_store().references; }

void clear_bound_caches() {
  bound_store_t& store = bound_store();
  // Aliases and derived shapes hold addresses of sets and shapes, so the caches are emptied
  // together or not at all.
  if (store.references != 0) return;
  for (auto& rings : store.rings) rings.clear();
  store.unions.clear();
  store.intersections.clear();
  store.pair_unions.clear();
  store.combinations.clear();
  for (auto& dilations : store.dilations) dilations.clear();
  store.shapes.clear();
  store.aliases.clear();
  store.sets.clear();
}

}  // namespace orvane::field
