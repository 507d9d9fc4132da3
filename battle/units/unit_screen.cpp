#include "battle/units/unit_screen.h"

#include <optional>

#include "battle/mode/battle_system.h"
#include "battle/unit.h"
#include "battle/units/skin/skin.h"
#include "core/canvas.h"

namespace orvane::battle {

namespace {

constexpr float kHalfSpan = 5.0f;  // pixels above and below the point

float unit_height(const unit_t& unit) { return unit.info != nullptr ? unit.info->height : 0.0f; }

// Ten screen pixels downward at the point's depth, in the world.
std::optional<D3DXVECTOR3> ten_pixels_down(const field::system_t& view, const D3DXVECTOR3& point) {
  const D3DXVECTOR3 screen = view.project_point(point);
  const auto upper = view.unproject_point({screen.x, screen.y - kHalfSpan, screen.z});
  const auto lower = view.unproject_point({screen.x, screen.y + kHalfSpan, screen.z});
  if (!upper || !lower) return std::nullopt;
  return *lower - *upper;
}

// How many ten-pixel steps a sprite of the unit's height covers, halved, per unit of height over
// distance: the view's pixels per world unit at distance 1, over 20.
float sprite_factor(const field::system_t& view) {
  return static_cast<float>(view.captured_viewport.Height) * view.captured_projection._22 / 40.0f;
}

float eye_distance(const field::system_t& view, const D3DXVECTOR3& point) {
  if (!view.view_camera) return 0.0f;
  const graphic::raw_camera_t& camera = *view.view_camera;
  const D3DXVECTOR3 to_point = point - (camera.at + graphic::camera_orbit_offset(camera));
  return D3DXVec3Length(&to_point);
}

// The steps of ten pixels by which a sprite's top stands above its position.
float sprite_lift(const unit_t& unit, const field::system_t& view, const D3DXVECTOR3& point) {
  const float distance = eye_distance(view, point);
  if (distance <= 0.0f) return 0.0f;
  return 2.0f * unit_height(unit) * sprite_factor(view) / distance;
}

}  // namespace

D3DXVECTOR3 get_overlay_position(const unit_t& unit, float offset) {
  if (!unit.body.skin) return {0, 0, 0};
  D3DXVECTOR3 point = unit.body.skin->position;
  const field::system_t* view = unit.system;
  const std::optional<D3DXVECTOR3> down =
      view != nullptr ? ten_pixels_down(*view, point) : std::nullopt;
  if (!down) return point + D3DXVECTOR3(0, unit_height(unit), 0);
  float steps = offset - 1.0f;
  if (unit.body.sprite_skin) {
    steps -= sprite_lift(unit, *view, point);
  } else {
    point.y += unit_height(unit);
  }
  D3DXVECTOR3 moved = *down * steps;
  if (CanvasScale != 1.0) moved *= static_cast<float>(CanvasScale);
  return point + moved;
}

bool hit_test(unit_t& unit, const float* point) {
  skin_t* skin = unit.body.skin.get();
  if (skin == nullptr) return false;
  unit_offsets_t& offsets = unit.body.offsets;
  if (offsets.entries.empty() || unit.system == nullptr) return skin->hit_test(point);
  const D3DXVECTOR3 at = unit.system->project_point(offsets.position);
  const D3DXVECTOR3 moved = unit.system->project_point(offsets.position + offsets.centre());
  const float shifted[2] = {point[0] + moved.x - at.x, point[1] + moved.y - at.y};
  return skin->hit_test(shifted);
}

}  // namespace orvane::battle
