// `battle::bomb_points_t`: short flashes at world points (the battle's cell-event markers) that grow
// from 0.8 to 1.5 times a 5-unit extent on screen while they fade, first darkening the scene under
// them, then adding their light.
#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "media/graphic/texture_family.h"
#include "menu2/image_quad.h"
#include "platform/d3dx/d3dx_math.h"

namespace orvane::field {
class system_t;
}

namespace orvane::battle {

class bomb_points_t {
 public:
  struct flash_t {
    D3DXVECTOR3 point;
    double remaining = 0.0;
    double total = 0.0;
  };

  explicit bomb_points_t(float ui_scale) : s(ui_scale) {}

  // Only when the main texture exists.
  void add(double time, const D3DXVECTOR3& point, int32_t kind);
  void advance(double dt);
  void draw(const field::system_t& view);
  // The four screen corners of a flash, as drawn.
  void make_vertices(const field::system_t& view, const flash_t& flash, quad_vertex_t* out) const;
  bool textures_loaded();

  float s;
  bool enabled = true;
  bool active = false;
  std::vector<flash_t> flashes;
  std::shared_ptr<graphic::texture_t> main_texture, second_texture;
  std::vector<uint16_t> indices;
  std::vector<quad_vertex_t> vertices;

 private:
  bool tried_ = false;
};

}  // namespace orvane::battle
