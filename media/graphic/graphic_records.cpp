// Copy-on-write of the shared state records, the device the drawing code talks to, and the orbit of
// a camera record.
#include "media/graphic/graphic_records.h"

#include <cmath>

#include "media/device/d3d_application.h"

namespace orvane::graphic {

namespace {

// A record that the pointer holds alone stays; any other is replaced by a private copy, or by a
// zero record when there is none. Static records count their static holder, so they are never
// written through a user's pointer.
template <typename T>
void detach(std::shared_ptr<T>& pointer) {
  if (pointer && pointer.use_count() == 1) return;
  auto copy = pointer ? std::make_shared<T>(*pointer) : std::make_shared<T>();
  pointer = std::move(copy);
}

}  // namespace

void detach_matrix(matrix_ptr& pointer) { detach(pointer); }
void detach_camera(camera_ptr& pointer) { detach(pointer); }

void detach_light(light_ptr& pointer) { detach(pointer); }
void detach_material(material_ptr& pointer) { detach(pointer); }

IDirect3DDevice9* current_device() {
  return TheD3DApplication != nullptr ? TheD3DApplication->device : nullptr;
}

D3DXVECTOR3 camera_orbit_offset(const raw_camera_t& camera) {
  // (0, 0, -d) turned about x by the pitch, then about y by the yaw (row vectors).
  const float cp = std::cos(camera.pitch);
  const float sp = std::sin(camera.pitch);
  const float cy = std::cos(camera.yaw);
  const float sy = std::sin(camera.yaw);
  return {-camera.distance * cp * sy, camera.distance * sp, -camera.distance * cp * cy};
}

}  // namespace orvane::graphic
