// The shared default scene records the whole game draws with: light, material, camera, projection
// and the view and projection matrices made from them once, plus the static all-zero records.
#pragma once

#include "media/graphic/graphic_records.h"

namespace orvane::graphic {

struct projection_parameters_t {
  float fov = 0;
  float aspect = 0;
  float near_plane = 0;
  float far_plane = 0;
};

// Made together on first use, in the order light, material, camera, projection, view matrix,
// projection matrix; they are not updated later.
struct scene_defaults_t {
  light_ptr light;
  material_ptr material;
  camera_ptr camera;
  projection_parameters_t projection;
  matrix_ptr view_matrix;
  matrix_ptr projection_matrix;
};
const scene_defaults_t& scene_defaults();

// Static records that writers detach before they change them.
camera_ptr null_camera();
light_ptr zero_light();
material_ptr zero_material();

// Sets the record's yaw, pitch and distance so that its orbit offset reaches `eye`.
void camera_record_update_side(raw_camera_t& camera, const D3DXVECTOR3& eye);

}  // namespace orvane::graphic
