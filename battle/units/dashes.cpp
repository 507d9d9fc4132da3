// Dashes along a line of cells, settling on a cell and a figure set back on its cell: the unit
// placed at once, a sprite skin leaving afterimages over the way it went.
#include <algorithm>
#include <cmath>
#include <numbers>

#include "battle/facing.h"
#include "battle/field/cell_centre.h"
#include "battle/field/field.h"
#include "battle/unit.h"
#include "battle/units/skin/sprite_skin.h"
#include "battle/units/unit_bookkeeping.h"
#include "battle/units/unit_movements.h"
#include "battle/units/unit_placement.h"

namespace orvane::battle {

namespace {

constexpr float kCandidateSpacing = 0.9f;
constexpr uint32_t kOwnCellActions = 0x3;  // action flags that keep a dash off the action line
constexpr float kOnCell = 1e-3f;           // world units from the cell's centre

bool can_move_now(const unit_t& unit) {
  return unit.is_alive() && !unit.path.walking && !unit.path.sliding && !unit.victory_pose &&
         !unit.dying && !unit.grid.expired();
}

// The running skill's cell when the action goes there and the unit is not on it.
bool aims_at_action_cell(const unit_t& unit) {
  return unit.skill.action != nullptr && (unit.skill.action->flags & kOwnCellActions) == 0 &&
         unit.skill.cell != unit.cell;
}

int32_t round_half_even(float value) { return static_cast<int32_t>(std::nearbyint(value)); }

point_t dash_destination(const unit_t& unit, int32_t cells) {
  if (aims_at_action_cell(unit)) {
    const float dx = static_cast<float>(unit.skill.cell.x - unit.cell.x);
    const float dy = static_cast<float>(unit.skill.cell.y - unit.cell.y);
    const float length = std::hypot(dx, dy);
    const float scale = std::max(static_cast<float>(cells), length) / length;
    return {unit.cell.x + round_half_even(dx * scale), unit.cell.y + round_half_even(dy * scale)};
  }
  const point_t step =
      direction_step(unit.skill.action != nullptr ? unit.skill.facing : unit.facing);
  return {unit.cell.x + cells * step.x, unit.cell.y + cells * step.y};
}

void turn_toward(unit_t& unit, point_t cell) {
  const float dx = static_cast<float>(cell.x - unit.cell.x);
  const float dy = static_cast<float>(cell.y - unit.cell.y);
  const float eighths =
      (std::numbers::pi_v<float> / 2 - std::atan2(dy, dx)) / (std::numbers::pi_v<float> / 4);
  unit.set_facing(round_direction(eighths), true);
}

// The farthest cell the unit can walk toward, trying cells back from the destination toward the
// unit; its own cell when it can reach none.
point_t reachable_cell(const unit_t& unit, point_t destination) {
  const auto grid = unit.grid.lock();
  const float dx = static_cast<float>(unit.cell.x - destination.x);
  const float dy = static_cast<float>(unit.cell.y - destination.y);
  const float distance = std::hypot(dx, dy);
  point_t tried{INT_MIN, INT_MIN};
  for (float h = 0.0f; h < distance; h += kCandidateSpacing) {
    const point_t candidate{destination.x + round_half_even(dx / distance * h),
                            destination.y + round_half_even(dy / distance * h)};
    if (candidate == tried) continue;
    tried = candidate;
    const point_t reached = grid->walk_line(unit.cell, candidate, unit.footprint());
    if (reached != unit.cell) return reached;
  }
  return unit.cell;
}

sprite_skin_t* sprite_skin_of(unit_t& unit) {
  return unit.body.sprite_skin ? static_cast<sprite_skin_t*>(unit.body.skin.get()) : nullptr;
}

}  // namespace

bool dash_cells(unit_t& unit, int32_t cells) {
  if (!can_move_now(unit) || cells < 1) return false;
  const D3DXVECTOR3 from = unit.body.skin ? unit.body.skin->position : D3DXVECTOR3{0, 0, 0};
  const point_t reached = reachable_cell(unit, dash_destination(unit, cells));
  if (reached != unit.cell) {
    turn_toward(unit, reached);
    place_at_cell(unit, reached);
  }
  if (sprite_skin_t* sprite = sprite_skin_of(unit)) sprite->spawn_afterimages(from, 0.0f);
  return true;
}

bool set_figure_on_cell(unit_t& unit) {
  const auto field = unit.get_field();
  if (!field) return false;
  const D3DXVECTOR3 from = unit.body.offsets.position;
  const D3DXVECTOR3 centre = field::cell_centre(*field->grid(), unit.cell, 0.0f);
  if (std::hypot(from.x - centre.x, from.z - centre.z) <= kOnCell) return false;
  place_skin(unit, centre);
  if (sprite_skin_t* sprite = sprite_skin_of(unit)) sprite->spawn_afterimages(from, 0.0f);
  return true;
}

bool settle_on_cell(unit_t& unit, float height) {
  if (!can_move_now(unit)) return false;
  sprite_skin_t* sprite = sprite_skin_of(unit);
  if (sprite != nullptr) sprite->spawn_afterimages(sprite->position, height);
  const point_t cell = aims_at_action_cell(unit) ? unit.skill.cell : unit.cell;
  place_at_cell(unit, cell);
  const auto field = unit.get_field();
  if (sprite != nullptr && field)
    sprite->spawn_afterimages(field::cell_centre(*field->grid(), cell, 0.0f), height);
  return true;
}

}  // namespace orvane::battle
