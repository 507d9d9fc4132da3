#include "battle/units/unit_walk.h"

#include <algorithm>
#include <climits>
#include <cmath>

#include "battle/field/field.h"
#include "battle/unit.h"
#include "battle/units/approach_target.h"
#include "battle/units/confused_wander.h"
#include "battle/units/grid_units.h"
#include "battle/units/route_steps.h"
#include "battle/units/unit_slide.h"

namespace orvane::battle {

namespace {

constexpr int32_t kKeepsHistory = 1;  // mode bit: also the slide back to the last walk position
constexpr float kSlowestCorrection = 0.75f, kFastestCorrection = 1.5f;

float base_step(const unit_t& unit, double step) {
  const float race_speed = unit.race != nullptr ? unit.race->walking_speed : 0.0f;
  return race_speed * unit.path.move_speed * static_cast<float>(step);
}

bool plan_is_stale(const unit_t& unit, const unit_t& target) {
  const std::array<int32_t, 4> seen{unit.cell.x, unit.cell.y, target.cell.x, target.cell.y};
  return unit.path.replan || seen != unit.path.plan_key;
}

void approach_moved_target(unit_t& unit) {
  const unit_t* target = unit.peek_target();
  if (target != nullptr && plan_is_stale(unit, *target)) approach_target(unit);
}

bool has_live_target(const unit_t& unit) {
  const unit_t* target = unit.peek_target();
  return target != nullptr && target->is_alive();
}

// The same step cell three times running: the unit is stuck.
bool keeps_stepping_to(std::deque<point_t>& history, point_t cell) {
  history.push_back(cell);
  const bool stuck = history.size() >= 3 && history[0] == history[1] && history[1] == history[2];
  while (history.size() > 2) history.pop_front();
  return stuck;
}

// Step cells A, B, A, B: the unit swings between two cells.
bool swings_to(std::deque<point_t>& history, point_t cell) {
  if (history.empty() || history.back() != cell) history.push_back(cell);
  const bool swings = history.size() >= 4 && history[0] == history[2] && history[1] == history[3];
  while (history.size() > 3) history.pop_front();
  return swings;
}

// A walk to a cell without a live target that is stuck or swings ends on the step cell.
void watch_step_cells(unit_t& unit, point_t cell) {
  unit_t::path_t& path = unit.path;
  if ((path.mode & kKeepsHistory) == 0 || has_live_target(unit)) {
    path.walk_history3.clear();
    path.walk_history4.clear();
    return;
  }
  const bool stuck = keeps_stepping_to(path.walk_history3, cell);
  const bool swings = swings_to(path.walk_history4, cell);
  if (stuck || swings) unit.set_destination(cell);
}

void look_up_step(unit_t& unit) {
  unit_t::path_t& path = unit.path;
  const bool due = path.walking ? path.walk_relookup : path.walk_key != path.cell;
  if (!due) return;
  path.walk_relookup = false;
  const point_t from = path.walking ? grid_cell(path.walk_position) : unit.cell;
  const route_steps_t route = plan_order_route(unit, from);
  if (!route.cells.empty()) {
    if (!path.walking) {
      path.walk_position = grid_centre(unit.cell);
      path.walking = true;
      ++path.walk_count;
    }
    path.walk_next = route.cells.front();
    path.walk_next_centre = grid_centre(path.walk_next);
    unit.set_cell(path.walk_next);
    watch_step_cells(unit, path.walk_next);
  }
  path.walk_key = path.cell;
}

// How much faster than the base step the walk position moves: a diagonal step covers its
// length in the time of a straight one, and while the skin slides the walk keeps pace with it.
float step_rate(const unit_t& unit, const D3DXVECTOR2& way, float distance) {
  float rate = (std::fabs(way.x) + std::fabs(way.y)) / distance;
  const auto field = unit.get_field();
  if (!unit.path.sliding || !field) return rate;
  const D3DXVECTOR2 goal = grid_centre(unit.path.cell);
  const float drawn =
      grid_distance(to_grid_units(*field->grid(), unit.body.offsets.position), goal);
  if (drawn != 0.0f) rate *= grid_distance(unit.path.walk_position, goal) / drawn;
  return rate;
}

void end_walk_step(unit_t& unit) {
  unit_t::path_t& path = unit.path;
  ++path.walk_count;
  path.walking = false;
  path.walk_key = kNoCell;
  if ((path.mode & kKeepsHistory) != 0 && path.walk_next == path.cell) {
    path.slide_target = path.walk_position;
    path.slide_destination = grid_cell(path.walk_position);
  }
}

void advance_walk_position(unit_t& unit, float base) {
  unit_t::path_t& path = unit.path;
  const D3DXVECTOR2 way = path.walk_next_centre - path.walk_position;
  const float distance = grid_distance(path.walk_position, path.walk_next_centre);
  // A step onto the cell it stands on has no length: it is there.
  if (distance == 0.0f) return end_walk_step(unit);
  const float correction = std::clamp(path.step_correction * step_rate(unit, way, distance),
                                      kSlowestCorrection, kFastestCorrection);
  const float moved = std::fmin(base * correction, distance);
  path.walk_position =
      moved < distance ? path.walk_position + way * (moved / distance) : path.walk_next_centre;
  unit.set_marker(1, path.walk_position.x, path.walk_position.y, kWalkPositionColour);
  if (moved >= distance) end_walk_step(unit);
}

}  // namespace

void walk_unit(unit_t& unit, double step) {
  const float base = base_step(unit, step);
  approach_moved_target(unit);
  look_up_step(unit);
  if (unit.path.walking) advance_walk_position(unit, base);
  if (wander_when_confused(unit)) return;
  look_up_slide(unit);
  if (unit.path.sliding) slide_skin(unit, base);
}

}  // namespace orvane::battle
