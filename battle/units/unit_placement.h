// Where a unit stands: its field, its cell on the field's entry grid (layer 0) and the cell its
// order reserves (layer 1), its world position at the cell's centre, its facing, and whether it is
// shown, which follows whether its field is the battle's current one.
#pragma once

#include <climits>
#include <cstdint>
#include <memory>

#include "battle/field/point.h"

namespace orvane::field {
class field_t;
}

namespace orvane::battle {

class unit_t;

// Unchanged when equal; else the footprint moves to the cell.
void set_cell(unit_t& unit, const point_t& cell);
// Unchanged when equal; else the reservation moves to the cell (INT_MIN x releases it).
void set_destination(unit_t& unit, const point_t& cell);
// set_cell, then the unit's position at the cell's centre.
void place_at_cell(unit_t& unit, const point_t& cell);
// Onto another field's grid at the cell, shown or hidden by its presence there; on its own field
// the unit is only placed at the cell. A field that is gone changes nothing.
void move_to_field(unit_t& unit, const std::shared_ptr<field::field_t>& field, const point_t& cell);
// The unit is shown only on the battle's current field; off it, it loses its action and order.
void update_field_presence(unit_t& unit);
// At the cell at once: combo requests, walk, step look-up, walk markers and order dropped.
void warp_to(unit_t& unit, const point_t& cell);
// Off both layers of its grid.
void leave_grid(unit_t& unit);
// The number of the unit's field, INT_MIN without one.
int32_t field_id(const unit_t& unit);
// `clear_request` drops a requested turn.
void set_facing(unit_t& unit, int32_t direction, bool immediate, bool clear_request);

}  // namespace orvane::battle
