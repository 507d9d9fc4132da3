// The knockback flight of the tick: two parabolic arcs over the ground with a landing after each;
// a flight that meets a closed cell slides back to the unit's own cell for the rest of its time.
#include <algorithm>
#include <cfloat>
#include <cmath>

#include "battle/field/enter.h"
#include "battle/unit.h"
#include "battle/units/skin/skin.h"
#include "battle/units/unit_tick.h"
#include "battle/units/voice_samples.h"
#include "services/skill_effects.h"

namespace orvane::battle {

namespace {

constexpr float kFirstLandingVolume = 0.5f, kLastLandingVolume = 0.25f;
constexpr float kKnockbackFlightRestingGravity = 9.8f;
constexpr int32_t kLanded = 2;

// The end points are references into the unit's own vectors, so an arc must not outlive the unit.
struct arc_t {
  const D3DXVECTOR3& from;
  const D3DXVECTOR3& to;
  double time;
  float half, coef, peak;
};

arc_t current_arc(const unit_t& unit) {
  if (unit.knock_arc == 0)
    return {unit.knock_start, unit.knock_mid,   unit.knock_rise_time,
            unit.knock_half1, unit.knock_coef1, unit.knock_peak1};
  return {unit.knock_mid,   unit.knock_end,   unit.knock_fall_time,
          unit.knock_half2, unit.knock_coef2, unit.knock_peak2};
}

// The point of the arc at its part u: straight over the ground, on a parabola whose top is halfway.
D3DXVECTOR3 point_on_arc(const arc_t& arc, double u) {
  const float f = static_cast<float>(u);
  D3DXVECTOR3 point{arc.from.x + (arc.to.x - arc.from.x) * f, 0.0f,
                    arc.from.z + (arc.to.z - arc.from.z) * f};
  const float d = std::hypot(point.x - arc.from.x, point.z - arc.from.z);
  // With half 2 and peak 4, start_flight gives coef -1: the height is 0 at d = 0, 4 at d = 2 and 0
  // again at d = 4.
  point.y = arc.coef * (d - arc.half) * (d - arc.half) + arc.peak + arc.from.y;
  return point;
}

void land(unit_t& unit) {
  ++unit.knock_arc;
  float volume = kFirstLandingVolume;
  // The first landing only restarts the clock for the second arc; the second one ends the
  // knockback and puts the body back at rest.
  if (unit.knock_arc >= kLanded) {
    unit.knocked = false;
    unit.body.rise_speed = 0.0f;
    unit.body.height = 0.0f;
    unit.body.gravity = kKnockbackFlightRestingGravity;
    volume = kLastLandingVolume;
  } else {
    unit.knock_elapsed = 0.0;
  }
  try_play_unit_voice("sb005", volume, 0.0f);
  if (!unit.body.skin) return;
  const float scale = unit.info != nullptr ? unit.info->scale : 1.0f;
  // The arc index has already been raised here, so the puff is 2 x scale at the first landing and
  // 1 x scale at the last.
  SkillEffectsServices().CreateSmokePuff(unit.body.skin->position,
                                         scale * static_cast<float>(3 - unit.knock_arc));
}

D3DXVECTOR3 next_flight_point(unit_t& unit) {
  const arc_t arc = current_arc(unit);
  // The part stays below 1. The tick that reaches the arc's time returns its exact end point
  // instead, and time left over from the first arc is dropped.
  if (unit.knock_elapsed < arc.time) return point_on_arc(arc, unit.knock_elapsed / arc.time);
  const D3DXVECTOR3 end = arc.to;
  land(unit);
  return end;
}

bool cell_closed(const unit_t& unit, point_t cell) {
  const auto grid = unit.grid.lock();
  // Without a grid no cell counts as closed, so the flight goes on unhindered.
  if (!grid) return false;
  const field::bound_shape_t* footprint = unit.footprint();
  const int state = footprint != nullptr ? grid->shape_state(footprint, cell, &unit, 0)
                                         : grid->cell_state(0, &unit, cell);
  return state == 0;
}

// The rest of the flight's time is spent sliding from the blocked point to the own cell's centre.
void slide_back(unit_t& unit, unit_step_t& step, double dt) {
  if (unit.knocked_airborne) {
    unit.knocked_airborne = false;
    // With rise 0.6 and fall 0.4, a block at 0.2 in the first arc leaves 0.8, and one at 0.1 in
    // the second leaves 0.3.
    const double left = unit.knock_fall_time + (unit.knock_arc == 0 ? unit.knock_rise_time : 0.0) -
                        unit.knock_elapsed;
    // A block on the final landing can leave nothing; the tiny minimum keeps the division below
    // from being by zero.
    unit.knock_slide_time = std::max(left, DBL_MIN);
    unit.knock_slide_clock = 0.0;
  } else {
    unit.knock_slide_clock += dt;
  }
  const float f = static_cast<float>(std::min(1.0, unit.knock_slide_clock / unit.knock_slide_time));
  const D3DXVECTOR3& from = unit.knock_position;
  const float centre_x = static_cast<float>(unit.cell.x) + 0.5f;
  const float centre_z = static_cast<float>(unit.cell.y) + 0.5f;
  const D3DXVECTOR3 point{from.x + (centre_x - from.x) * f, from.y,
                          from.z + (centre_z - from.z) * f};
  move_skin_to(unit, step, world_point(unit, point));
}

}  // namespace

void advance_knockback(unit_t& unit, unit_step_t& step) {
  if (!unit.knocked || !(step.dt > 0.0)) return;
  unit.knock_elapsed += step.dt;
  const D3DXVECTOR3 point = next_flight_point(unit);
  // Once sliding, x and z stay frozen at the blocked point and only the height follows the arcs,
  // so the slide keeps a fixed start.
  if (unit.knocked_airborne)
    unit.knock_position = point;
  else
    unit.knock_position.y = point.y;
  const point_t cell{static_cast<int32_t>(std::floor(unit.knock_position.x)),
                     static_cast<int32_t>(std::floor(unit.knock_position.z))};
  if (cell_closed(unit, cell)) return slide_back(unit, step, step.dt);
  // The cell is set only after the test passes, so unit.cell remains the last open cell, which is
  // where slide_back heads.
  unit.set_cell(cell);
  move_skin_to(unit, step, world_point(unit, unit.knock_position));
}

}  // namespace orvane::battle
