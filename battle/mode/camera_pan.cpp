// Camera pans of the battle: the camera leaves the player to show a newly opened link or warp,
// holds there a moment, moves on to the next one or glides back, and follows the player again.
#include <cfloat>
#include <cmath>
#include <stdexcept>

#include "battle/field/cell_centre.h"
#include "battle/mode/battle_system.h"

namespace orvane::battle {

namespace {

constexpr float kUnfollowSpeed = 2.0f;
constexpr float kArrivedDistance = 0.025f;

// A standard exception whose text is "empty.", as a battle without a camera reports.
class empty_error : public std::exception {
 public:
  const char* what() const noexcept override { return "empty."; }
};

float distance(const D3DXVECTOR3& a, const D3DXVECTOR3& b) {
  const D3DXVECTOR3 d = a - b;
  return std::sqrt(d.x * d.x + d.y * d.y + d.z * d.z);
}

}  // namespace

void system_t::pan_camera(const D3DXVECTOR3& point, bool to_player) {
  if (!camera_pan) camera_pan = std::make_unique<camera_pan_t>();
  *camera_pan = camera_pan_t{};
  camera_pan->kind = to_player ? camera_pan_t::to_player : camera_pan_t::to_point;
  camera_pan->point = point;
  set_camera_target(nullptr, kUnfollowSpeed);
  if (field_camera) field_camera->set_at(point, camera_pan->speed);
}

void system_t::pan_to_cell(point_t cell, float height, bool to_player) {
  if (!current_field || !current_field->grid()) return;
  pan_camera(field::cell_centre(*current_field->grid(), cell, height), to_player);
}

float system_t::player_half_height() const {
  const auto& player = player_control.unit();
  return player && player->info != nullptr ? player->info->height / 2 : 0.0f;
}

void system_t::advance_camera_pan(double step) {
  if (camera_target()) set_camera_target(nullptr, kUnfollowSpeed);
  if (!field_camera) throw empty_error();
  if (field_camera->target->at != camera_pan->point)
    field_camera->set_at(camera_pan->point, camera_pan->speed);
  if (distance(field_camera->current->at, field_camera->target->at) > kArrivedDistance) return;
  camera_pan->hold -= step;
  if (camera_pan->hold > 0.0) return;
  if (field_cleared(true)) return;
  if (camera_pan->kind == camera_pan_t::to_point) {
    const auto& player = player_control.unit();
    if (player) {
      pan_to_cell(player->cell, player_half_height(), true);
      return;
    }
  }
  follow_player_again();
}

void system_t::follow_player_again() {
  camera_pan.reset();
  const auto& player = player_control.unit();
  if (!player) return;
  follow_at_once(*player);
  set_camera_height(player_half_height(), FLT_MAX);
}

}  // namespace orvane::battle
