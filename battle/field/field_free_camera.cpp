// The developer's free camera: with E held the arrow keys turn and Page Up and Down zoom, with A
// held they move the look-at point; Home puts back what the held key moves. It moves the debug
// offset, which the view camera adds to the field camera.
#include <algorithm>
#include <cmath>
#include <numbers>

#include "battle/field/field_system.h"
#include "core/utilities.h"
#include "media/graphic/scene_defaults.h"

namespace orvane::field {

namespace {

constexpr float kPi = std::numbers::pi_v<float>;
constexpr float kFieldFreeCameraPitchLimit = 1.569051f;
constexpr float kFieldFreeCameraNearestDistance = 0.1f;
constexpr float kMoveRate = 0.15f;  // of the view distance per second

using keys = free_camera_keys_t;

// -1, 0 or +1 from a pair of keys.
float axis(const keys& k, keys::key_t negative, keys::key_t positive) {
  return (k.is_down(positive) ? 1.0f : 0.0f) - (k.is_down(negative) ? 1.0f : 0.0f);
}

// Into -pi..pi.
float wrap_angle(float angle) { return wrap_mod(angle + kPi, 2.0f * kPi) - kPi; }

void turn_and_zoom(const keys& k, float dt, const graphic::raw_camera_t& view,
                   graphic::raw_camera_t& offset) {
  const float d = dt * kPi / 2.0f;
  offset.yaw = wrap_angle(offset.yaw + axis(k, keys::left, keys::right) * d);
  const float pitch_step = axis(k, keys::down, keys::up) * d;
  if (pitch_step != 0.0f)
    offset.pitch += std::clamp(view.pitch + pitch_step, -kFieldFreeCameraPitchLimit,
                               kFieldFreeCameraPitchLimit) -
                    view.pitch;
  const float zoom = axis(k, keys::page_up, keys::page_down) * view.distance * 0.5f * dt;
  if (zoom != 0.0f)
    offset.distance +=
        std::max(view.distance + zoom, kFieldFreeCameraNearestDistance) - view.distance;
}

void move(const keys& k, float dt, const graphic::raw_camera_t& view,
          graphic::raw_camera_t& offset) {
  const float first = axis(k, keys::left, keys::right);
  const float second = axis(k, keys::up, keys::down);
  const float step = view.distance * kMoveRate * dt;
  if (first != 0.0f || second != 0.0f) {
    const float a = -std::atan2(second, first) - view.yaw;
    offset.at.x += std::cos(a) * step;
    offset.at.z += std::sin(a) * step;
  }
  offset.at.y += axis(k, keys::page_up, keys::page_down) * step;
}

}  // namespace

void system_t::debug_update(double dt, bool enabled) {
  free_camera_keys.poll();
  const bool turn = free_camera_keys_t::turn_held();
  const bool moving = free_camera_keys_t::move_held();
  if (enabled && (turn || moving)) {
    const graphic::raw_camera_t* before = debug_offset.get();
    graphic::detach_camera(debug_offset);
    graphic::raw_camera_t& offset = *debug_offset;
    const auto step = static_cast<float>(dt);
    if (turn) {
      turn_and_zoom(free_camera_keys, step, *view_camera, offset);
    } else {
      move(free_camera_keys, step, *view_camera, offset);
    }
    if (free_camera_keys.was_pressed(keys::home) && turn)
      offset.yaw = offset.pitch = offset.distance = 0;
    if (free_camera_keys.was_pressed(keys::home) && moving) offset.at = {0, 0, 0};
    if (debug_offset.get() != before) last_camera = graphic::scene_defaults().camera;
  }
  debug_draws.set_text_line(camera_text_line, camera_status_text());
}

}  // namespace orvane::field
