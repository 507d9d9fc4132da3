// Dimming a field scene below dim level 1: every enabled light (but those kept apart) and the
// ambient colour scaled by the level, and a spotlight from the eye onto the followed point that
// gives back what was taken. Everything comes back when the dimming ends.
#pragma once

#include <cstdint>
#include <optional>
#include <set>
#include <utility>
#include <vector>

#include "platform/d3d9/d3d9.h"
#include "platform/d3dx/d3dx_math.h"

namespace orvane::field {

// The spotlight's inner and outer angles in degrees at a distance d from its target: narrower as
// the target is farther, held within 0..180 with the inner one at most the outer one.
std::pair<float, float> dimming_spot_angles(float d);

class scene_dimming_t {
 public:
  // Nothing happens at a level of 1 or more.
  scene_dimming_t(float level, const std::set<uint32_t>& kept_apart, const D3DXVECTOR3& eye,
                  const D3DXVECTOR3& target);
  ~scene_dimming_t();
  scene_dimming_t(const scene_dimming_t&) = delete;
  scene_dimming_t& operator=(const scene_dimming_t&) = delete;

  bool active() const { return active_; }
  std::optional<uint32_t> spotlight() const { return spotlight_; }

 private:
  void dim_lights(const std::set<uint32_t>& kept_apart);
  void add_spotlight(const D3DXVECTOR3& eye, const D3DXVECTOR3& target);
  void dim_ambient();

  IDirect3DDevice9* device_ = nullptr;
  bool active_ = false;
  float level_ = 1.0f;
  std::vector<std::pair<uint32_t, D3DLIGHT9>> kept_;
  std::optional<D3DLIGHT9> lowest_type_;
  std::optional<uint32_t> free_;
  std::optional<uint32_t> spotlight_;
  std::optional<uint32_t> ambient_;
};

}  // namespace orvane::field
