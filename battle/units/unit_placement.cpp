/*
 * Keeps a unit's grid entries, world position, facing and visibility in step with its field and
 * cell. A new cell is recorded in the unit first and then passed to the grid, if that still
 * exists. A change of field ends in the presence update, which compares the unit's field with the
 * battle's current one and either brings the unit into view or strips it of action and order and
 * hides it.
 */
#include "battle/units/unit_placement.h"

#include "battle/field/cell_centre.h"
#include "battle/field/field.h"
#include "battle/mode/battle_system.h"
#include "battle/unit.h"
#include "battle/units/skin/skin.h"
#include "battle/units/unit_bookkeeping.h"
#include "battle/units/unit_motion.h"
#include "battle/units/unit_numbers.h"

namespace orvane::battle {

namespace {

bool stands_on_current_field(const unit_t& unit) {
  const auto field = unit.get_field();
  // Without the null test a unit with no field would match a battle with no current field.
  return field != nullptr && unit.system != nullptr && field == unit.system->current_field;
}

void place_at_centre(unit_t& unit) {
  const auto field = unit.get_field();
  if (field) place_skin(unit, field::cell_centre(*field->grid(), unit.cell, 0.0f));
}

// The unit holds one count of its skin's hide counter while it is hidden.
void set_hidden(unit_t& unit, bool hidden) {
  // A repeated call with the same state must not count twice, or the skin's counter would not
  // return to where it started.
  if ((unit.body.hidden != 0) == hidden) return;
  unit.body.hidden = hidden ? 1 : 0;
  if (skin_t* skin = unit.body.skin.get()) skin->freeze_count += hidden ? 1 : -1;
}

void come_onto_field(unit_t& unit, bool arrived) {
  set_hidden(unit, false);
  // A unit that was already on the current field keeps its position, facing and motion.
  if (!arrived) return;
  place_at_centre(unit);
  if (unit.body.skin) unit.body.skin->set_facing(direction_angle(unit.facing), true);
  play_motion(unit, unit.body.idle_motion, true);
}

void leave_field(unit_t& unit) {
  unit.cancel_action(true);
  unit.clear_order();
  if (unit.body.skin) unit.body.skin->shown = false;
  set_hidden(unit, true);
}

}  // namespace

void set_cell(unit_t& unit, const point_t& cell) {
  if (unit.cell == cell) return;
  unit.cell = cell;
  if (const auto grid = unit.grid.lock()) grid->place(&unit, 0, cell);
}

void set_destination(unit_t& unit, const point_t& cell) {
  if (unit.path.cell == cell) return;
  unit.path.cell = cell;
  const auto grid = unit.grid.lock();
  if (!grid) return;
  // Only layer 1 is released; the footprint in layer 0 stays.
  if (cell.x == INT_MIN) return grid->remove_layer(&unit, 1);
  grid->place(&unit, 1, cell);
}

void place_at_cell(unit_t& unit, const point_t& cell) {
  set_cell(unit, cell);
  place_at_centre(unit);
}

void move_to_field(unit_t& unit, const std::shared_ptr<field::field_t>& field,
                   const point_t& cell) {
  if (!field) return;
  if (unit.get_field() == field) return place_at_cell(unit, cell);
  // The old grid must be left while unit.grid still points to it; after the assignment below the
  // unit no longer leads there.
  leave_grid(unit);
  unit.field = field;
  unit.grid = field->entry_grid();
  // Assigned directly, not through set_cell: equal cell numbers on the new field would count as
  // unchanged and leave the new grid without a footprint.
  unit.cell = cell;
  if (const auto grid = unit.grid.lock()) grid->place(&unit, 0, cell);
  place_at_centre(unit);
  update_field_presence(unit);
}

void update_field_presence(unit_t& unit) {
  // Read before it is overwritten, so that only a change from off to on counts as an arrival.
  const bool was_on = unit.on_active_field;
  unit.on_active_field = stands_on_current_field(unit);
  unit.body.shadow_alpha = unit.on_active_field ? unit.body.alpha : 0;
  if (unit.body.skin) unit.body.skin->shown = unit.on_active_field;
  if (unit.on_active_field) {
    come_onto_field(unit, !was_on);
  } else {
    leave_field(unit);
  }
  if (unit.controller) unit.controller->set_active(unit.on_active_field);
}

void warp_to(unit_t& unit, const point_t& cell) {
  unit.skill.combo_requests = 0;
  // The walk count goes up only when a walk was really running, as in stop_walk.
  if (unit.path.walking) {
    ++unit.path.walk_count;
    unit.path.walking = false;
  }
  unit.path.walk_relookup = false;
  unit.path.walk_key = kNoCell;
  unit.remove_markers();
  unit.clear_order();
  place_at_cell(unit, cell);
  ++unit.battle.warp_count;
}

void leave_grid(unit_t& unit) {
  if (const auto grid = unit.grid.lock()) grid->remove(&unit);
}

int32_t field_id(const unit_t& unit) {
  const auto field = unit.get_field();
  return field ? field->number() : INT_MIN;
}

void set_facing(unit_t& unit, int32_t direction, bool immediate, bool clear_request) {
  unit.facing = direction;
  if (clear_request) unit.facing_req = -1;
  if (unit.body.skin) unit.body.skin->set_facing(direction_angle(direction), immediate);
}

}  // namespace orvane::battle
