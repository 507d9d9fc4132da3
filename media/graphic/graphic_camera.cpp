// The moving camera's target updates.
#include "media/graphic/graphic_camera.h"

#include <algorithm>
#include <cfloat>

#include "media/graphic/scene_defaults.h"

namespace orvane::graphic {

// Keeps a current and a target camera record that both start as the shared zero record and are
// detached before each write.
camera_t::camera_t() : current(null_camera()), target(null_camera()) {}

void camera_t::set_at(const D3DXVECTOR3& point, float move_speed) {
  if (!(target->at == point)) {
    detach_camera(target);
    target->at = point;
  }
  // Tested before the current record may jump, so a jump counts too.
  if (!changed) changed = !(target->at == current->at);
  speed = std::max(move_speed, FLT_MIN);
  if (speed < FLT_MAX) return;
  if (current->at == point) return;
  detach_camera(current);
  current->at = point;
}

}  // namespace orvane::graphic
