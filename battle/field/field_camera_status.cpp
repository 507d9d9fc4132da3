// The developer display's camera line: the held camera from outside, or the grid cell under the
// cursor with the composed view, and the developer's offset over the field camera when there is one.
#include <cmath>
#include <numbers>
#include <sstream>

#include "battle/field/field_system.h"
#include "media/graphic/graphic_records.h"

namespace orvane::field {

namespace {

constexpr float kToDegrees = 180.0f / std::numbers::pi_v<float>;

void write_pair(std::ostream& out, int32_t first, int32_t second) {
  out << "(" << first << "," << second << ")";
}

void write_vector(std::ostream& out, const D3DXVECTOR3& v) {
  out << "(" << v.x << "," << v.y << "," << v.z << ")";
}

// Yaw and pitch in degrees, then the distance.
void write_orbit(std::ostream& out, const graphic::raw_camera_t& camera) {
  out << "(" << camera.yaw * kToDegrees << "," << camera.pitch * kToDegrees << ","
      << camera.distance << ")";
}

// Exact comparison is enough, since Home in the free camera sets the offset to exactly zero.
bool all_zero(const graphic::raw_camera_t& c) {
  return c.at == D3DXVECTOR3(0, 0, 0) && c.yaw == 0 && c.pitch == 0 && c.distance == 0;
}

}  // namespace

// The held camera's line is built anew on each call and leaves the cached text alone; the other
// line is kept in camera_text until view_camera changes.
std::string system_t::camera_status_text() {
  if (saved_camera) {
    graphic::raw_camera_t held;
    held.at = saved_at;
    graphic::camera_record_update_side(held, saved_eye);
    std::ostringstream out;
    out << "eye";
    write_orbit(out, held);
    out << " at";
    write_vector(out, saved_at);
    out << " external";
    return out.str();
  }
  // Compares which camera object is in view, not its values, so a cursor move alone does not
  // rebuild the text.
  if (camera_text.camera == view_camera) return camera_text.text;
  camera_text.camera = view_camera;
  std::ostringstream out;
  out << "grid";
  const ground_pick_t pick = pick_cursor();
  // The raw pointer outlives the temporary shared_ptr because the field holds the grid too.
  const field_grid* grid = current_field ? current_field->grid().get() : nullptr;
  // A zero cell size would divide by zero below; that case, a missed pick and no field all print
  // (0,0).
  if (pick.hit && grid != nullptr && grid->cell_x != 0 && grid->cell_z != 0) {
    // floor, not a plain cast, keeps points before the origin out of cell 0: 1 unit before it is
    // -0.4 cells, which gives -1. With the origin at -252.5, x = 0 is cell 101.
    write_pair(out,
               static_cast<int32_t>(std::floor((pick.point.x - grid->origin_x) / grid->cell_x)),
               static_cast<int32_t>(std::floor((pick.point.z - grid->origin_z) / grid->cell_z)));
  } else {
    write_pair(out, 0, 0);
  }
  const graphic::raw_camera_t& view = *view_camera;
  out << "at";
  write_vector(out, view.at);
  out << "eye";
  // Here the eye is a world position; the eyes after the arrow are yaw, pitch and distance.
  write_vector(out, view.at + graphic::camera_orbit_offset(view));
  out << ":";
  write_orbit(out, view);
  if (!all_zero(*debug_offset)) {
    out << "  <- now:at";
    write_vector(out, field_camera->current->at);
    out << " eye";
    write_orbit(out, *field_camera->current);
    out << " + debug:at";
    write_vector(out, debug_offset->at);
    out << " eye";
    write_orbit(out, *debug_offset);
  }
  camera_text.text = out.str();
  return camera_text.text;
}

}  // namespace orvane::field
