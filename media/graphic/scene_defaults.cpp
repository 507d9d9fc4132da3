// The default scene records and the eye-to-orbit conversion of camera records.
#include "media/graphic/scene_defaults.h"

#include <cmath>

namespace orvane::graphic {

namespace {

// The static holder keeps one count for ever, so a user's copy is never the only holder and a writer
// always detaches it first.
template <typename T>
std::shared_ptr<T> static_record() {
  // One record exists for each type T, shared by all calls for that type.
  static T record{};
  static const std::shared_ptr<T> holder(&record, smart_ptr::no_deleter_t{});
  return holder;
}

scene_defaults_t MakeSceneDefaults() {
  scene_defaults_t defaults;
  // make_shared zeroes the record, so light fields not set below stay 0.
  defaults.light = std::make_shared<D3DLIGHT9>();
  defaults.light->Type = D3DLIGHT_DIRECTIONAL;
  defaults.light->Direction = {0, 1, 0};

  defaults.material = std::make_shared<D3DMATERIAL9>();
  defaults.material->Diffuse = {1, 1, 1, 1};
  defaults.material->Ambient = {1, 1, 1, 1};

  defaults.camera = std::make_shared<raw_camera_t>();
  defaults.camera->up = {0, 1, 0};
  // The look-at point is zero here, so the eye (0, 100, -100) gives distance 141.42, pitch 0.7854
  // and yaw 0.
  camera_record_update_side(*defaults.camera, {0, 100, -100});

  defaults.projection = {0.7853982f, 1.0f, 1.0f, 2000.0f};

  const raw_camera_t& camera = *defaults.camera;
  const D3DXVECTOR3 eye = camera.at + camera_orbit_offset(camera);
  defaults.view_matrix = std::make_shared<D3DXMATRIXA16>();
  D3DXMatrixLookAtLH(defaults.view_matrix.get(), &eye, &camera.at, &camera.up);

  const projection_parameters_t& p = defaults.projection;
  defaults.projection_matrix = std::make_shared<D3DXMATRIXA16>();
  D3DXMATRIXA16& projection = *defaults.projection_matrix;
  D3DXMatrixPerspectiveFovLH(&projection, p.fov, p.aspect, p.near_plane, p.far_plane);
  // Copied, because the loop also divides _34 itself. D3DXMatrixPerspectiveFovLH puts 1 there, so
  // the division is normally skipped.
  const float w = projection._34;
  if (w != 0.0f && w != 1.0f) {
    for (auto& row : projection.m) {
      for (float& element : row) element /= w;
    }
  }
  return defaults;
}

}  // namespace

const scene_defaults_t& scene_defaults() {
  static const scene_defaults_t defaults = MakeSceneDefaults();
  return defaults;
}

camera_ptr null_camera() { return static_record<raw_camera_t>(); }
light_ptr zero_light() { return static_record<D3DLIGHT9>(); }
material_ptr zero_material() { return static_record<D3DMATERIAL9>(); }

void camera_record_update_side(raw_camera_t& camera, const D3DXVECTOR3& eye) {
  const D3DXVECTOR3 v = eye - camera.at;
  camera.distance = D3DXVec3Length(&v);
  // An eye on the look-at point has no direction, and the pitch below would divide by zero.
  if (camera.distance == 0.0f) {
    camera.yaw = 0;
    camera.pitch = 0;
    return;
  }
  // Undoes camera_orbit_offset, where y is distance * sin(pitch). asin keeps the pitch within a
  // quarter turn either way, so its cosine is not negative and atan2 of -x and -z yields the yaw.
  // For v = (-100, 0, 0) the pitch is 0 and the yaw 1.5708, which the orbit turns back into x =
  // -100.
  camera.pitch = std::asin(v.y / camera.distance);
  camera.yaw = std::atan2(-v.x, -v.z);
}

}  // namespace orvane::graphic
