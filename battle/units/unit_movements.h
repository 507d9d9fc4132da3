// Movements a unit does not walk: a knockback over two arcs to a whole cell away, a jump, a forced
// move to a cell, a lunge of the drawn skin, a dash along a line and settling on a cell.
#pragma once

#include <cstdint>

#include "battle/field/point.h"

namespace orvane::battle {

class unit_t;

// Starts the damage reaction and the flight `distance` cells toward `angle` (radians on the grid),
// rising to `height`; whether the flight started. `force` overrides the unit's armour and rank.
bool knock_back(unit_t& unit, bool force, float angle, float distance, float height,
                double duration);
// The whole cells a knockback of that angle and distance lands away: truncated, or one cell by the
// sign when both truncate to nothing; (0, 0) for a distance or angle that is not finite.
point_t knock_landing_offset(float angle, float distance);

// A jump (or, at speed 0, a fall) under the gravity.
void add_jump(unit_t& unit, float speed, float gravity);
// Carries the unit to the cell over the seconds on a hop of the height; mode 0 sets it down at the
// end, above 0 its cell follows and the end warps.
bool start_forced_move(unit_t& unit, point_t cell, float duration, float height, int32_t mode);
bool start_forced_move_to_action_cell(unit_t& unit, float duration, float height, int32_t mode);
// Lunges the drawn skin `distance` cells toward the facing turned by `offset` eighths.
void move_point_ahead(unit_t& unit, int32_t offset, float distance, double rise, double hold,
                      double back);

// Steps the unit up to `cells` cells along the running skill's line or its facing, as far as the
// grid lets it walk; false when it cannot dash now.
bool dash_cells(unit_t& unit, int32_t cells);
// Places the unit on the running skill's cell, or its own, leaving afterimages from `height`.
bool settle_on_cell(unit_t& unit, float height);
// Sets a figure left between cells (a slide cut short) on the centre of the unit's own cell,
// leaving afterimages; false when it stands there already.
bool set_figure_on_cell(unit_t& unit);

// The grid step of a direction 0..7.
point_t direction_step(int32_t direction);

}  // namespace orvane::battle
