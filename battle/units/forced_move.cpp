// The tick's forced move: the unit carried from one grid point to another on a hop of the record's
// height, its cell following in the modes that move it, then set down or warped to the destination.
#include <cmath>

#include "battle/unit.h"
#include "battle/units/unit_tick.h"

namespace orvane::battle {

void advance_forced_move(unit_t& unit, unit_step_t& step) {
  if (!unit.forced_move) return;
  unit_t::forced_move_t& move = *unit.forced_move;
  move.elapsed += step.motion_step();
  if (move.elapsed < move.duration) {
    const float u = static_cast<float>(move.elapsed / move.duration);
    const D3DXVECTOR3 point{move.start_x + (move.end_x - move.start_x) * u,
                            move.height * (1.0f - 4.0f * (u - 0.5f) * (u - 0.5f)),
                            move.start_z + (move.end_z - move.start_z) * u};
    if (move.mode > 0)
      unit.set_cell(
          {static_cast<int32_t>(std::floor(point.x)), static_cast<int32_t>(std::floor(point.z))});
    move_skin_to(unit, step, world_point(unit, point));
    return;
  }
  move.elapsed = move.duration;
  if (move.mode == 0)
    move_skin_to(unit, step, world_point(unit, {move.end_x, 0.0f, move.end_z}));
  else
    unit.warp_to(move.destination);
  unit.forced_move.reset();
}

}  // namespace orvane::battle
