// `battle::target_markers_t`: a bobbing cursor over every unit the pointer picks as a target of the
// player's main action, with a square or diamond on the ground under it, bright over the field and
// dim through it.
#pragma once

#include <array>
#include <climits>
#include <cstdint>
#include <limits>
#include <memory>
#include <vector>

#include "battle/field/point.h"
#include "battle/hud/hud_layout.h"
#include "menu2/image_quad.h"
#include "platform/d3dx/d3dx_math.h"

namespace orvane::field {
class system_t;
}

namespace orvane::battle {

class unit_t;

// 0x142: position, colour, one texture.
struct marker_vertex_t {
  float x, y, z;
  D3DCOLOR colour;
  float u, v;
};

class target_markers_t {
 public:
  struct marker_t {
    std::weak_ptr<unit_t> unit;
    double elapsed = 0.0;
    double lifetime = std::numeric_limits<double>::max();
    std::array<float, 2> projected{std::numeric_limits<float>::max(), 0.0f};
    float bob = 0.0f;
    image_quad_t cursor;
    point_t cell{INT_MAX, 0};
    bool square_shown = false;
    std::array<marker_vertex_t, 4> bright{};
    std::array<marker_vertex_t, 4> dim{};
  };

  explicit target_markers_t(const hud_layout_t& layout);

  // True when the markers were replaced.
  bool sync(const std::vector<std::shared_ptr<unit_t>>& picked);
  void advance(double dt);
  // The pass flag set: over the field, with the depth test, rebuilding moved squares.
  void draw_ground(bool pass_flag);
  void draw_cursors(const field::system_t& view);
  std::shared_ptr<unit_t> find_treasure_box_unit() const;

  float s;
  image_source_t marker_image;
  std::vector<marker_t> markers;

 private:
  static void rebuild_square(marker_t& marker, const unit_t& unit);
};

}  // namespace orvane::battle
