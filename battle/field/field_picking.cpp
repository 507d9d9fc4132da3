// Points on the ground under the screen, and world points on the screen, through the view the
// field mode captured at its last scene draw.
#include "battle/field/field_system.h"
#include "platform/dinput/input_feed.h"

namespace orvane::field {

ground_pick_t system_t::pick_ground(float x, float y) const {
  const auto near_point = unproject_point({x, y, 0.0f});
  const auto far_point = unproject_point({x, y, 1.0f});
  if (!near_point || !far_point) return {};
  ground_pick_t pick;
  pick.hit = D3DXPlaneIntersectLine(&pick.point, &ground, &*near_point, &*far_point) != nullptr;
  return pick;
}

ground_pick_t system_t::pick_cursor(POINT* cursor) const {
  POINT client{};
  GetInputCursorPos(&client);
  if (cursor != nullptr) *cursor = client;
  return pick_ground(static_cast<float>(client.x) + 0.5f, static_cast<float>(client.y) + 0.5f);
}

std::optional<D3DXVECTOR3> system_t::unproject_point(const D3DXVECTOR3& screen_point) const {
  D3DXVECTOR3 world_point;
  if (D3DXVec3Unproject(&world_point, &screen_point, &captured_viewport, &captured_projection,
                        &captured_view, world.get()) == nullptr)
    return std::nullopt;
  return world_point;
}

D3DXVECTOR3 system_t::project_point(const D3DXVECTOR3& world_point) const {
  D3DXVECTOR3 screen;
  D3DXVec3Project(&screen, &world_point, &captured_viewport, &captured_projection, &captured_view,
                  world.get());
  return screen;
}

}  // namespace orvane::field
