// The enemy controllers' target search: which unit an action can hit from where its user stands,
// found by walking the cells of the action's shapes on the entry grid, and the pursued target.
#pragma once

#include <cstdint>
#include <memory>
#include <utility>
#include <vector>

#include "battle/field/bound_shape.h"
#include "battle/field/enter.h"
#include "battle/unit.h"

namespace orvane::battle {

struct target_filter_t {
  int32_t side = 0;  // the side excluded
  bool special_races = false;
  const actioninf_t* action = nullptr;
  const field::bound_shape_t* hit_shape = nullptr;
  const field::bound_shape_t* reach_shape = nullptr;

  // The filter of an action its user aims: the other side's units, or its own side's for an
  // action aimed at the own side; special races exactly when the action asks for them.
  static target_filter_t of_action(const unit_t& user, const actioninf_t* action);
  // Alive, of another side, of a special race exactly when the filter asks for them, and the
  // action is effective on it.
  static bool match(const unit_t& unit, const target_filter_t& filter);
  bool operator()(const unit_t& unit) const { return match(unit, *this); }
};

// The first unit on the shape's cells (set of the facing, around the cell) that passes the filter;
// a unit covering several cells is tested once.
std::shared_ptr<unit_t> search_bound_for_target(const field::bound_shape_t* shape,
                                                field::direction_id facing,
                                                const field::enter_t& grid, point_t cell,
                                                const target_filter_t& filter);
// The first unit standing on the cell that passes the filter; none outside the grid.
std::shared_ptr<unit_t> search_cell_for_target(point_t cell, const field::enter_t& grid,
                                               const target_filter_t& filter);

// An action with the shapes it hits with and reaches from.
struct action_entry_t {
  const actioninf_t* action = nullptr;
  const field::bound_shape_t* hit_shape = nullptr;
  const field::bound_shape_t* reach_shape = nullptr;
};

// The unit a controller pursues: the one it was given while that lives, else the battle's player.
class target_link_t {
 public:
  explicit target_link_t(system_t* battle) : battle_(battle) {}
  std::shared_ptr<unit_t> get();
  void set(const std::shared_ptr<unit_t>& unit);
  void reset() { target_.reset(); }

 private:
  system_t* battle_;
  std::weak_ptr<unit_t> target_;
};

// What a controller remembers of its last search, so that nothing is searched again while neither
// its unit nor its target has walked.
struct target_search_t {
  unit_t* unit = nullptr;
  action_entry_t entry;
  uint32_t order_bit = 0;
  int32_t own_walk_count = -1;
  int32_t target_walk_count = -1;
  std::weak_ptr<unit_t> found;
  int32_t facing = -1;
};

// The unit the entry's action can hit now and the facing to use (-1: keep the current one).
std::pair<std::shared_ptr<unit_t>, int32_t> find_action_target(target_search_t& search,
                                                               const action_entry_t& entry,
                                                               target_link_t& link);

}  // namespace orvane::battle
