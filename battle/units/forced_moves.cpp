// Jumps, forced moves to a cell and the lunge of the drawn skin: the records that the unit's step
// then plays out.
#include <cfloat>
#include <cmath>
#include <memory>
#include <numbers>

#include "battle/facing.h"
#include "battle/field/field.h"
#include "battle/unit.h"
#include "battle/units/skin/skin.h"
#include "battle/units/unit_movements.h"
#include "battle/units/unit_numbers.h"

namespace orvane::battle {

namespace {

D3DXVECTOR3 cell_centre_in_cells(point_t cell) {
  return {static_cast<float>(cell.x) + 0.5f, 0.0f, static_cast<float>(cell.y) + 0.5f};
}

// The skin's world position in grid units; the cell's centre without a field or a skin.
D3DXVECTOR3 position_in_cells(const unit_t& unit) {
  // A forced move starts from where the skin is drawn, which may lie between cell centres, so the
  // unit doesn't jump back to its cell first.
  const auto field = unit.get_field();
  if (!field || !unit.body.skin) return cell_centre_in_cells(unit.cell);
  const field::field_grid& grid = *field->grid();
  const D3DXVECTOR3& world = unit.body.skin->position;
  return {(world.x - grid.origin_x) / grid.cell_x, 0.0f, (world.z - grid.origin_z) / grid.cell_z};
}

}  // namespace

point_t direction_step(int32_t direction) {
  // Direction 0 points along +y and the numbers turn toward +x, with the diagonals on the odd
  // ones: 1 steps by {1, 1}, 6 by {-1, 0}.
  static constexpr point_t kSteps[8] = {{0, 1},  {1, 1},   {1, 0},  {1, -1},
                                        {0, -1}, {-1, -1}, {-1, 0}, {-1, 1}};
  return kSteps[wrap_into_range(direction, 0, 8)];
}

void add_jump(unit_t& unit, float speed, float gravity) {
  if (!unit.is_alive() || unit.knocked || unit.victory_pose || unit.forced_move) return;
  // Rise speeds add up over repeated jumps, while the gravity is replaced by the latest one.
  unit.body.rise_speed += speed;
  unit.body.gravity = gravity;
  // The smallest positive float marks the unit as off the ground without a visible lift. The
  // negated test also replaces a height that is not a number.
  if (!(unit.body.height > 0.0f)) unit.body.height = FLT_MIN;
}

bool start_forced_move(unit_t& unit, point_t cell, float duration, float height, int32_t mode) {
  // Refused for a unit that is down, thrown, posing, in the air or already moving; nothing is
  // changed then.
  if (!unit.is_alive() || unit.knocked || unit.victory_pose || unit.body.height > 0.0f ||
      unit.is_moving()) {
    return false;
  }
  const D3DXVECTOR3 start = position_in_cells(unit);
  const D3DXVECTOR3 end = cell_centre_in_cells(cell);
  auto move = std::make_unique<unit_t::forced_move_t>();
  // A duration of 0 is over at the first step, so the step never divides by it.
  move->duration = duration;
  move->height = height;
  move->start_x = start.x;
  move->start_z = start.z;
  move->end_x = end.x;
  move->end_z = end.z;
  move->destination = cell;
  // Mode 0 carries only the skin and leaves the unit's cell alone; above 0 the cell follows on the
  // way, and other modes than 0 end with a warp to the destination.
  move->mode = mode;
  unit.forced_move = std::move(move);
  return true;
}

bool start_forced_move_to_action_cell(unit_t& unit, float duration, float height, int32_t mode) {
  // The skill's cell is used only while an action is set.
  if (unit.skill.action == nullptr) return false;
  return start_forced_move(unit, unit.skill.cell, duration, height, mode);
}

void move_point_ahead(unit_t& unit, int32_t offset, float distance, double rise, double hold,
                      double back) {
  const auto field = unit.get_field();
  if (!field) return;
  const int32_t direction = wrap_into_range(unit.facing + offset, 0, 8);
  // A diagonal is longer by the root of 2: distance 1 becomes about 1.414, which is one whole cell
  // along both axes.
  if (direction % 2 != 0) distance *= std::numbers::sqrt2_v<float>;
  const D3DXVECTOR2 step = polar_point(direction_angle(direction), distance);
  const field::field_grid& grid = *field->grid();
  unit.body.offsets.add(rise, hold, back, {step.x * grid.cell_x, 0.0f, step.y * grid.cell_z});
}

}  // namespace orvane::battle
