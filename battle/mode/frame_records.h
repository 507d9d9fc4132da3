// Records the battle frame keeps while they last: a camera pan to a point of interest and back, the
// ending after a stage clear, the player's place last seen by the event scan, the camera's focus on
// a unit, and the countdown of a last-attack effect.
#pragma once

#include <climits>
#include <cstdint>
#include <memory>

#include "platform/d3dx/d3dx_math.h"
#include "services/scene_renderer.h"

namespace orvane::battle {

class unit_t;

struct camera_pan_t {
  enum kind_t : int32_t { to_point = 0, to_player = 2 };
  int32_t kind = to_point;
  D3DXVECTOR3 point{0, 0, 0};
  float speed = 8.0f;
  double hold = 0.25;  // seconds at the point before the pan moves on
};

struct ending_t {
  double voice_timer = 0;
  double request_timer = 0;
  bool voice_played = false;
  bool request_sent = false;
};

// The player's warp counter and cell when the events were last scanned.
struct unit_change_cache_t {
  int32_t warp_count = INT_MIN;
  int32_t x = INT_MIN;
  int32_t y = INT_MIN;
  bool operator==(const unit_change_cache_t&) const = default;
};

// The point the battle camera focuses on while a unit's position offsets move it.
struct unit_focus_point_t {
  float point[3]{};
  bool set = false;
};

// A last-attack effect; the battle counts its time down. While the time
// lasts it is also the guard of the unit that started it: the hits on that unit and the hit points
// they took. Letting the record go ends its effect when the effect still runs.
struct chomor_t {
  chomor_t() = default;
  chomor_t(const chomor_t&) = delete;
  chomor_t& operator=(const chomor_t&) = delete;
  ~chomor_t();

  effect_handle_t effect;
  double time = 0;
  int32_t hit_limit = 0;
  float damage_share = 0.0f;  // of the unit's maximum hit points
  int32_t hits = 0;
  float damage = 0.0f;
};

}  // namespace orvane::battle
