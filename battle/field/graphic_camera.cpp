// The moving camera's target updates, component steps, per-frame update and rest tests.
#include "battle/field/graphic_camera.h"

#include <algorithm>
#include <cfloat>
#include <cmath>
#include <numbers>

#include "core/utilities.h"
#include "media/graphic/scene_defaults.h"
#include "modes/system.h"

namespace orvane::graphic {

namespace {

constexpr float kTurn = 2.0f * std::numbers::pi_v<float>;
constexpr float kPi = std::numbers::pi_v<float>;
constexpr float kAngleArrival = 0.00017453292f;  // 0.01 degree
constexpr float kAngleNear = 0.017453292f;       // 1 degree
constexpr float kDistanceArrival = 0.005f;
constexpr float kVectorArrival = 0.0025f;
constexpr float kDistanceRest = 0.5f;
constexpr float kVectorRest = 0.025f;
// Each step closes 1/60 of the gap: after this many a finite gap is gone to the last bit, and a gap
// of two far values whose difference is not finite arrives instead of stepping for ever.
constexpr int kMostSteps = 4096;

bool angle_arrived(float v, float t) { return wrapped_angle_difference(v, t) < kAngleArrival; }
bool distance_arrived(float v, float t) { return std::fabs(t - v) < kDistanceArrival; }
float vector_gap(const D3DXVECTOR3& a, const D3DXVECTOR3& b) {
  const D3DXVECTOR3 d = b - a;
  return D3DXVec3Length(&d);
}
bool vector_arrived(const D3DXVECTOR3& v, const D3DXVECTOR3& t) {
  return vector_gap(v, t) < kVectorArrival;
}

// The value the fraction f of the way from v to t, with the way taken in double precision: two
// finite floats more than FLT_MAX apart have a difference no float holds, which made the value
// infinite and then NaN for good. With f at most 1 the result lies between v and t.
float toward(float v, float t, double f) {
  return static_cast<float>(v + (static_cast<double>(t) - v) * f);
}
D3DXVECTOR3 toward(const D3DXVECTOR3& v, const D3DXVECTOR3& t, double f) {
  return {toward(v.x, t.x, f), toward(v.y, t.y, f), toward(v.z, t.z, f)};
}

}  // namespace

float wrapped_angle_difference(float a, float b) {
  a = wrap_mod(a, kTurn);
  b = wrap_mod(b, kTurn);
  const float d = (b >= a ? b : b + kTurn) - a + kPi;
  return std::fabs(wrap_mod(d, kTurn) - kPi);
}

camera_t::camera_t() : camera_t(null_camera()) {}

camera_t::camera_t(camera_ptr record) : current(record), target(record), base(std::move(record)) {}

namespace {

void write_component(camera_ptr& record, float raw_camera_t::*member, float value) {
  if ((*record).*member == value) return;
  detach_camera(record);
  (*record).*member = value;
}

}  // namespace

// The camera moves while the target differs from the current record, so a component set back to
// its base still travels there.
// A value that is not finite is refused: the camera would never arrive at it. A time that is NaN or
// below FLT_MIN moves at once.
void camera_t::set_component(float raw_camera_t::*member, component_t component, float value,
                             float seconds) {
  if (!std::isfinite(value)) return;
  write_component(target, member, value);
  rates[component] = 1.0f / std::max(FLT_MIN, seconds);
  if (seconds >= FLT_MAX) {
    write_component(base, member, value);
    write_component(current, member, value);
  }
  if (!changed) changed = (*target).*member != (*current).*member;
}

void camera_t::camera_set_yaw(float value, float seconds) {
  set_component(&raw_camera_t::yaw, yaw_component, value, seconds);
}
void camera_t::camera_set_pitch(float value, float seconds) {
  set_component(&raw_camera_t::pitch, pitch_component, value, seconds);
}
void camera_t::camera_set_distance(float value, float seconds) {
  set_component(&raw_camera_t::distance, distance_component, value, seconds);
}

void camera_t::set_at(const D3DXVECTOR3& point, float speed) {
  if (!std::isfinite(point.x) || !std::isfinite(point.y) || !std::isfinite(point.z)) return;
  if (!(target->at == point)) {
    detach_camera(target);
    target->at = point;
  }
  if (!changed) changed = !(target->at == current->at);
  rates[point_component] = std::max(FLT_MIN, speed);
  if (speed < FLT_MAX) return;
  if (current->at == point) return;
  detach_camera(current);
  current->at = point;
}

template <typename Value, typename Arrived>
bool camera_t::step_component(Value raw_camera_t::*member, component_t component, double dt,
                              Arrived arrived) {
  detach_camera(current);
  Value& v = (*current).*member;
  const Value& t = (*target).*member;
  if (v == t) return false;
  step_clock_t& c = clocks[component];
  if (c.first) {
    c.accumulator = c.step;
    c.first = false;
  } else {
    c.accumulator += rates[component] * dt;
  }
  for (int steps = 1;; ++steps) {
    const bool fixed = system::system_t::uses_fixed_step();
    const double threshold = fixed ? c.step : c.slow_step;
    if (c.accumulator < threshold && (fixed || c.accumulator <= 0.0)) return true;
    double h = c.step;
    if (c.accumulator >= threshold) {
      c.accumulator -= c.step;
    } else {
      h = c.accumulator;
      c.accumulator = 0.0;
    }
    // A whole step too small to change a float far from zero arrives too: it would repeat for
    // ever.
    const Value next = toward(v, t, std::min(h, 1.0));
    if (v == t || arrived(v, t) || (next == v && h == c.step) || steps >= kMostSteps) {
      v = t;
      c.accumulator = 0.0;
      return false;
    }
    v = next;
  }
}

bool camera_t::step_yaw(double dt) {
  return step_component(&raw_camera_t::yaw, yaw_component, dt, angle_arrived);
}
bool camera_t::step_pitch(double dt) {
  return step_component(&raw_camera_t::pitch, pitch_component, dt, angle_arrived);
}
bool camera_t::step_distance(double dt) {
  return step_component(&raw_camera_t::distance, distance_component, dt, distance_arrived);
}
bool camera_t::step_point(double dt) {
  return step_component(&raw_camera_t::at, point_component, dt, vector_arrived);
}
bool camera_t::step_up(double dt) {
  return step_component(&raw_camera_t::up, up_component, dt, vector_arrived);
}

// At rest the clocks keep their phase, so that the next move continues on the same step grid.
void camera_t::keep_clocks_in_phase(double dt) {
  const bool fixed = system::system_t::uses_fixed_step();
  for (size_t i = 0; i < component_count; ++i) {
    step_clock_t& c = clocks[i];
    if (c.first) {
      c.first = false;
      c.accumulator = 0.0;
    } else if (fixed) {
      c.accumulator += rates[i] * dt;
      if (c.accumulator >= c.step) c.accumulator = std::fmod(c.accumulator, c.step);
    } else {
      c.accumulator = 0.0;
    }
  }
}

bool camera_t::update(double dt) {
  if (dt == 0.0) return at_rest();
  if (!changed) {
    keep_clocks_in_phase(dt);
    return true;
  }
  const bool yaw = step_yaw(dt);
  const bool pitch = step_pitch(dt);
  const bool distance = step_distance(dt);
  const bool point = step_point(dt);
  const bool up = step_up(dt);
  changed = yaw || pitch || distance || point || up;
  return at_rest();
}

bool camera_t::yaw_near() const {
  return wrapped_angle_difference(current->yaw, target->yaw) < kAngleNear;
}

bool camera_t::pitch_near() const {
  return wrapped_angle_difference(current->pitch, target->pitch) < kAngleNear;
}

bool camera_t::at_rest() const {
  if (!changed) return true;
  return yaw_near() && pitch_near() &&
         std::fabs(current->distance - target->distance) < kDistanceRest &&
         vector_gap(current->at, target->at) < kVectorRest &&
         vector_gap(current->up, target->up) < kVectorRest;
}

}  // namespace orvane::graphic
