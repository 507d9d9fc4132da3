/*
 * Moves a unit's drawn skin over the grid separately from the cell the unit holds. look_up_slide
 * has to run first: it picks the target that slide_skin then approaches, and slide_skin ends the
 * slide on arrival so that the next lookup plans again. Both work on unit.path, where slide_skin
 * also leaves a step correction that the walk multiplies into its own speed.
 */
#include "battle/units/unit_slide.h"

#include <cfloat>
#include <climits>
#include <cmath>
#include <numbers>

#include "battle/facing.h"
#include "battle/field/field.h"
#include "battle/unit.h"
#include "battle/units/grid_units.h"
#include "battle/units/route_steps.h"
#include "battle/units/skin/skin.h"
#include "battle/units/unit_bookkeeping.h"
#include "battle/units/unit_numbers.h"
#include "battle/units/unit_walk.h"

namespace orvane::battle {

namespace {

void end_slide(unit_t::path_t& path) {
  path.sliding = false;
  path.slide_target = {-FLT_MAX, 0};
  path.slide_destination = kNoCell;
}

// The skin turns the short way round toward the angle; the unit faces the nearest direction.
void unit_slide_turn_toward(unit_t& unit, float angle) {
  if (skin_t* skin = unit.body.skin.get())
    skin->set_facing(skin->facing + wrap_difference(-std::numbers::pi_v<float>,
                                                    std::numbers::pi_v<float>, skin->facing, angle),
                     false);
  // Angles are measured from the x axis, directions in eighths of a turn from the other axis: an
  // angle of 0 gives 2 and pi/2 gives 0.
  unit.facing =
      round_direction((std::numbers::pi_v<float> / 2 - angle) / (std::numbers::pi_v<float> / 4));
  unit.facing_req = -1;
}

}  // namespace

void look_up_slide(unit_t& unit) {
  unit_t::path_t& path = unit.path;
  if (path.sliding && path.slide_key == unit.cell) return;
  path.slide_key_order = path.cell;
  path.slide_key = unit.cell;
  const route_steps_t route = plan_order_route(unit, unit.cell);
  // Without a route, a slide already under way keeps its old target and runs on. The key is stored
  // by then, so nothing is planned again until the cell changes or the slide ends.
  if (route.cells.empty()) {
    if (route.facing != kNoDirection) unit.set_facing(route.facing, true);
    return;
  }
  const point_t end = route.cells.back();
  path.slide_target = grid_centre(end);
  if (end != path.slide_destination) {
    path.slide_destination = end;
    unit.set_marker(0, path.slide_target.x, path.slide_target.y, kSlideDestinationColour);
  }
  path.sliding = true;
}

void slide_skin(unit_t& unit, float base_step) {
  unit_t::path_t& path = unit.path;
  const auto field = unit.get_field();
  if (!field) return;
  const field::field_grid& grid = *field->grid();
  const D3DXVECTOR2 at = to_grid_units(grid, unit.body.offsets.position);
  const D3DXVECTOR2 way = path.slide_target - at;
  const float remaining = grid_distance(at, path.slide_target);
  const float sum = std::fabs(way.x) + std::fabs(way.y);
  // The distance left over the sum of both axis distances: a way of (3, 4) with distance 5 gives 5
  // / 7, about 0.71. With no way left it is 1, which also avoids a division by zero.
  path.step_correction = sum != 0.0f ? remaining / sum : 1.0f;
  if (remaining > 0.0f) {
    // The cap keeps the skin from overshooting: with 0.1 left and a base step of 0.25 the factor
    // below is 1 and the skin lands on the target.
    const float moved = std::fmin(base_step, remaining);
    place_skin(unit, to_world_on_ground(grid, at + way * (moved / remaining)));
    // Without motion there is no way to face: the unit keeps its facing.
    unit_slide_turn_toward(unit, std::atan2(way.y, way.x));
  }
  if (base_step >= remaining) end_slide(path);
}

}  // namespace orvane::battle
