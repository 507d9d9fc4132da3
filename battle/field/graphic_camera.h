// `orvane::graphic::camera_t`: the moving camera of the field and battle scenes. Each component of
// the current record (yaw, pitch, distance, look-at point, up vector) approaches the target record
// on fixed 1/60 s steps of its own clock, independently of the frame rate.
#pragma once

#include <array>
#include <cstddef>

#include "media/graphic/graphic_records.h"

namespace orvane::graphic {

// A fixed-step clock: whole steps of `step`; outside fixed-step mode a remainder of at least
// `slow_step` is spent as one more step and a smaller one as a partial step.
struct step_clock_t {
  double step = 1.0 / 60.0;
  double slow_step = 1.0 / 48.0;
  double accumulator = 0.0;
  bool first = true;
};

class camera_t {
 public:
  enum component_t : size_t {
    yaw_component,
    pitch_component,
    distance_component,
    point_component,
    up_component,
    component_count
  };

  // Base, current and target share the shared null camera record.
  camera_t();
  // Base, current and target share the record until one changes (copy on write).
  explicit camera_t(camera_ptr record);

  // Moves the target look-at point; a camera at rest starts moving when the target now differs. The
  // look-at rate becomes the speed (at least FLT_MIN); FLT_MAX or more also moves the current point.
  // A point that is not finite is refused.
  void set_at(const D3DXVECTOR3& point, float speed);

  // Moves one component of the target over `seconds` (the component's rate becomes 1 / seconds,
  // at least FLT_MIN seconds); FLT_MAX or more also moves the base and the current record at once.
  // A value that is not finite is refused.
  void camera_set_yaw(float value, float seconds);
  void camera_set_pitch(float value, float seconds);
  void camera_set_distance(float value, float seconds);

  // One component's approach by the frame time dt: true while it still has to move, false once it
  // has arrived (or had nothing to do).
  bool step_yaw(double dt);
  bool step_pitch(double dt);
  bool step_distance(double dt);
  bool step_point(double dt);
  bool step_up(double dt);

  // Once per field-mode update: moves the components while the camera is changed, else keeps the
  // clocks in phase; whether it is at rest.
  bool update(double dt);
  bool at_rest() const;
  // Current and target angles within 1 degree of each other, whole turns apart counting as equal.
  bool yaw_near() const;
  bool pitch_near() const;

  bool changed = false;
  camera_ptr current;
  camera_ptr target;
  // The resting camera that temporary changes (an animation's camera events) return to.
  camera_ptr base;
  std::array<float, component_count> rates{1.0f, 1.0f, 1.0f, 1.0f, 1.0f};
  std::array<step_clock_t, component_count> clocks{};

 private:
  void set_component(float raw_camera_t::*member, component_t component, float value,
                     float seconds);
  template <typename Value, typename Arrived>
  bool step_component(Value raw_camera_t::*member, component_t component, double dt,
                      Arrived arrived);
  void keep_clocks_in_phase(double dt);
};

// |a - b| of two angles with whole turns between them ignored: both wrapped into [0, 2 pi), then the
// way from a up to b taken around the circle and folded into [0, pi].
float wrapped_angle_difference(float a, float b);

}  // namespace orvane::graphic
