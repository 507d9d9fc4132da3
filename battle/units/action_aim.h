// Where a unit's action lands: on the unit itself, on a target inside the action's area, or on the
// best cell of the area when nobody stands there; the first unit the area covers now; and the turn
// of up to four facings that a turnable action makes to find a target.
#pragma once

#include <climits>
#include <cstdint>
#include <memory>

#include "battle/ai/target_search.h"
#include "battle/field/bound_shape.h"
#include "battle/field/point.h"
#include "platform/d3dx/d3dx_math.h"

namespace orvane::battle {

class unit_t;

inline constexpr int32_t kAimAtTarget = 1;
inline constexpr int32_t kAimAtCell = -1;     // an empty cell of the area
inline constexpr int32_t kAimAtOnlyCell = 0;  // the area is a single cell
inline constexpr int32_t kNoAim = -2;

struct aim_result_t {
  point_t cell{INT_MIN, INT_MIN};
  int32_t state = kNoAim;
};

// One aim: the area laid at the unit's cell in the facing, on the unit's grid, with the targets
// the filter takes.
struct aim_search_t {
  const unit_t& unit;
  const field::enter_t& grid;
  const field::bound_shape_t* area;
  field::direction_id facing;
  target_filter_t filter;
};

struct prepared_aim_t {
  bool found = false;
  point_t cell{INT_MIN, INT_MIN};
  int32_t facing = -1;
  bool turned = false;
};

// The first unit the action's area covers now: the unit itself for an action aimed at its user;
// empty without a grid.
std::shared_ptr<unit_t> find_action_targets(unit_t& unit, const actioninf_t& action);
// The aim of the action in the facing (-1: the unit's own), over its area, else the unit's
// footprint grown by one cell.
aim_result_t find_action_cell(const unit_t& unit, const actioninf_t& action, int32_t facing);
aim_result_t choose_aim_cell(const aim_search_t& search);
// The aim in the unit's facing; a turnable action that hits nobody there may turn the unit (skin
// included) up to four facings either way toward a target.
prepared_aim_t prepare_action_aim(unit_t& unit, const actioninf_t* action, bool may_turn);

// The sphere whose centre the aim rounds to a cell; a failure sends the aim to the angles. Tests
// replace it to reach that way.
using bounding_sphere_fn = HRESULT (*)(const D3DXVECTOR3* first, uint32_t count, uint32_t stride,
                                       D3DXVECTOR3* centre, float* radius);
bounding_sphere_fn& aim_bounding_sphere();

}  // namespace orvane::battle
