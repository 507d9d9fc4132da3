/*
 * Runs one logic step of a unit through its stages, passing a single unit_step_t along so that one
 * stage can hold the time or mark the skin as placed for those after it. Its two references write
 * straight into the step driver's flags.
 */
#include "battle/units/unit_tick.h"

#include "battle/field/field.h"
#include "battle/unit.h"
#include "battle/units/status_block.h"
#include "battle/units/unit_bookkeeping.h"
#include "battle/units/unit_death.h"
#include "battle/units/unit_reactions.h"

namespace orvane::battle {

bool tick_unit(unit_t& unit, bool& owe_zero_step, bool& walked, double dt) {
  unit_step_t step{.dt = dt, .real = dt, .owe_zero_step = owe_zero_step, .walked = walked};
  // Both count the raw step before a stage can hold it, so a paralysed unit's counts run on.
  unit.skill.real_elapsed += dt;
  unit.time_since_action += dt;
  if (dt != 0.0) advance_unit_clocks(unit, step);
  advance_stagger(unit, step.dt);
  if (advance_death(unit, step.dt)) return true;
  advance_knockback(unit, step);
  advance_reaction(unit, step.dt);
  advance_vertical_motion(unit, step);
  run_due_events(unit, step);
  advance_running_skill(unit, step);
  advance_forced_move(unit, step);
  // Comes after advance_death, so a death started here is first advanced in the next tick.
  start_pending_death(unit);
  advance_walk(unit, step);
  sync_presentation(unit, step);
  run_timers(unit, step);
  if (step.real != 0.0 && (unit.status.entries || unit.status_visual_flags))
    status_block_t::draw_visuals(
        unit, unit.status_visual_flags ? unit.status_visual_flags->data() : nullptr, step.real);
  if (unit.controller) unit.controller->update(step.dt);
  return false;
}

void move_skin_to(unit_t& unit, unit_step_t& step, const D3DXVECTOR3& point) {
  place_skin(unit, point);
  step.skin_placed = true;
}

D3DXVECTOR3 world_point(const unit_t& unit, const D3DXVECTOR3& grid_point) {
  const auto field = unit.get_field();
  if (!field) return grid_point;
  const field::field_grid& grid = *field->grid();
  // With a cell_x of 2 and an origin_x of 10, grid x 3.5 becomes 17; the height passes unchanged.
  return {grid.cell_x * grid_point.x + grid.origin_x, grid_point.y,
          grid.cell_z * grid_point.z + grid.origin_z};
}

}  // namespace orvane::battle
