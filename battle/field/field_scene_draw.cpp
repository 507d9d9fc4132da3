// The field mode's scene draw: shake, the composed view camera, the field environment or the held
// camera, dimming, the view captured for picking and the field drawn under one state guard.
#include <algorithm>
#include <cmath>
#include <numbers>

#include "battle/field/field_system.h"
#include "battle/field/scene_dimming.h"
#include "media/device/d3d_application.h"
#include "media/graphic/render_guards.h"
#include "scene/field/field_environment_apply.h"

namespace orvane::field {

namespace {

// Draws one frame of the field in an order where each step feeds the next. The shake and the
// developer's offset are added to the field camera's current record to make the view camera, which
// goes into the field environment unless a holder owns the view. Dimming then reads the resulting
// eye, the view is captured for picking, and the field is drawn. Last, a held view is recorded, so
// that release_camera_hold can glide back from it.
constexpr float kPitchLimit = 3.138451f;
constexpr float kNearestDistance = 0.1f;

}  // namespace

void system_t::draw_scene() {
  if (!current_field || D3DDevice() == nullptr) {
    capture_view();
    return;
  }
  if ((shake.shaking || !shake.queue.empty()) && running && may_advance()) shake.compose();
  compose_view_camera();
  apply_environment();
  const std::shared_ptr<const drawable_t> target = follow_target.lock();
  const scene_dimming_t dimming(fade.levels[3], undimmed_lights, TheD3DApplication->eye,
                                target ? target->position : TheD3DApplication->lookAt);
  capture_view();
  draw_field_guarded();
  record_saved_camera();
}

void system_t::compose_view_camera() {
  const graphic::raw_camera_t& c = *field_camera->current;
  last_camera = std::make_shared<graphic::raw_camera_t>(c);
  // After set_up_camera this record is shared with field_camera and home_camera. Without a copy of
  // its own, the offsets below would be written into the field camera and add up frame after
  // frame.
  graphic::detach_camera(view_camera);
  const graphic::raw_camera_t& o = *debug_offset;
  graphic::raw_camera_t& v = *view_camera;
  v.yaw = o.yaw + c.yaw;
  v.pitch = std::clamp(o.pitch + c.pitch, -kPitchLimit, kPitchLimit);
  v.distance = std::max(o.distance + c.distance, kNearestDistance);
  v.at = c.at + o.at + shake.offset;
  v.up = c.up;
  camera_changed = true;
}

// While held, the holder's view stays and only the rest of the environment applies.
void system_t::apply_environment() {
  SFieldEnv& environment = current_field->environment;
  if (hold_count > 0) {
    ApplyFieldProjection(environment);
    ApplyFieldLight(environment);
    ApplyFieldAmbient(environment);
    ApplyFieldSpecular(environment);
    ApplyFieldFog(environment);
    const D3DXVECTOR3& eye = TheD3DApplication->eye;
    const D3DXVECTOR3& at = TheD3DApplication->lookAt;
    // The heading from eye to look-at point in the xz plane: an eye 10 units towards -x gives
    // atan2(0, -10) - pi = 0, one 10 units towards +x gives -pi.
    camera_yaw = std::atan2(eye.z - at.z, eye.x - at.x) - std::numbers::pi_v<float>;
    return;
  }
  const graphic::raw_camera_t& v = *view_camera;
  environment.camera = {v.at.x, v.at.y, v.at.z, v.yaw, v.pitch, v.distance};
  ApplyFieldEnvironment(environment);
  camera_yaw = v.yaw;
}

void system_t::capture_view() {
  IDirect3DDevice9* device = D3DDevice();
  if (device == nullptr) return;
  device->GetViewport(&captured_viewport);
  device->GetTransform(D3DTS_PROJECTION, &captured_projection);
  device->GetTransform(D3DTS_VIEW, &captured_view);
}

void system_t::draw_field_guarded() {
  const graphic::scene_state_backup_t guard;
  sort_drawables();
  D3DDevice()->GetTransform(D3DTS_WORLD, &saved_world);
  current_field->draw();
  draw_world();
}

void system_t::record_saved_camera() {
  // Follows the hold state at this draw, so a hold taken and released between two unheld draws
  // starts no glide.
  saved_camera = hold_count > 0;
  if (!saved_camera) return;
  camera_changed = true;
  saved_eye = TheD3DApplication->eye;
  saved_at = TheD3DApplication->lookAt;
  saved_up = TheD3DApplication->up;
}

}  // namespace orvane::field
