// The start of a knockback: the reaction it brings and the two arcs that the step then flies.
#include <algorithm>
#include <cmath>

#include "battle/field/grid_limits.h"
#include "battle/unit.h"
#include "battle/units/status_effects.h"
#include "battle/units/unit_movements.h"
#include "battle/units/unit_reactions.h"

namespace orvane::battle {

namespace {

constexpr double kShortestArc = 0.1;
constexpr double kRiseShare = 0.6;
constexpr float kReactionSpeed = 2.0f;
constexpr float kSecondPeakShare = 0.3f;
constexpr float kRestingGravity = 9.8f;

float sign_step(float value) { return value > 0.0f ? 1.0f : value < 0.0f ? -1.0f : 0.0f; }

// Half the arc's horizontal length and its coefficient: height coef x (s - half)^2 + peak.
void set_arc(const D3DXVECTOR3& from, const D3DXVECTOR3& to, float peak, float& half, float& coef) {
  half = std::hypot(to.x - from.x, to.z - from.z) * 0.5f;
  coef = -peak / (half * half);
}

void start_flight(unit_t& unit, point_t offset, float height) {
  const D3DXVECTOR3 centre{static_cast<float>(unit.cell.x) + 0.5f, 0.0f,
                           static_cast<float>(unit.cell.y) + 0.5f};
  const D3DXVECTOR3 end{static_cast<float>(offset.x), 0.0f, static_cast<float>(offset.y)};
  const D3DXVECTOR3 mid = end * (2.0f / 3.0f);
  unit.knock_peak1 = height;
  unit.knock_peak2 = height * kSecondPeakShare;
  set_arc({0, 0, 0}, mid, unit.knock_peak1, unit.knock_half1, unit.knock_coef1);
  set_arc(mid, end, unit.knock_peak2, unit.knock_half2, unit.knock_coef2);
  unit.knock_start = centre;
  unit.knock_mid = centre + mid;
  unit.knock_end = centre + end;
  unit.knock_position = centre;
}

}  // namespace

// A throw farther than the largest grid lands off it all the same: the distance is held there, so
// that the cells stay whole numbers of the unit's own direction.
point_t knock_landing_offset(float angle, float distance) {
  if (!std::isfinite(distance)) return {0, 0};
  distance = std::clamp(distance, -static_cast<float>(field::kMostGridCells),
                        static_cast<float>(field::kMostGridCells));
  float x = std::cos(angle) * distance;
  float z = std::sin(angle) * distance;
  if (!std::isfinite(x) || !std::isfinite(z)) return {0, 0};
  if (std::trunc(x) != 0.0f || std::trunc(z) != 0.0f) {
    x = std::trunc(x);
    z = std::trunc(z);
  } else {
    x = sign_step(x);
    z = sign_step(z);
  }
  return {usual::clamped_int<int32_t>(x), usual::clamped_int<int32_t>(z)};
}

bool knock_back(unit_t& unit, bool force, float angle, float distance, float height,
                double duration) {
  if (!can_react(unit, force, false, false)) return false;
  if (unit.stagger_pending) {
    duration = std::max(duration, unit.stagger_time);
    unit.stagger_pending = false;
  }
  start_reaction(unit, kDamageReaction, force ? 1 : 0, kReactionSpeed, duration, nullptr);
  if (unit.knocked) return false;
  unit.knock_elapsed = 0.0;
  unit.knock_rise_time = std::max(duration * kRiseShare, kShortestArc);
  unit.knock_fall_time = unit.knock_fall_time2 =
      std::max(duration - unit.knock_rise_time, kShortestArc);
  unit.knock_arc = 0;
  // A flight of no length would divide by its half length: the unit lands where it stands.
  const point_t offset = knock_landing_offset(angle, distance);
  unit.knocked = unit.knocked_airborne = offset.x != 0 || offset.y != 0;
  if (unit.knocked) start_flight(unit, offset, height);
  unit.body.rise_speed = 0.0f;
  unit.body.height = 0.0f;
  unit.body.gravity = kRestingGravity;
  reset_paralysis(unit);
  return true;
}

}  // namespace orvane::battle
