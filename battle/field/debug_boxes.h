// `orvane::field::debug_boxes_t`: the developer display's ground boxes that the entry grid and the
// unit list keep, by id, and their outlines, built again when a box changed.
#pragma once

#include <cstdint>
#include <map>
#include <memory>

#include "modes/debug_draw.h"
#include "platform/d3dx/d3dx_math.h"

namespace orvane::field {

class debug_boxes_t {
 public:
  struct box_t {
    D3DXVECTOR3 position;  // the centre
    float width = 0;       // along x
    float depth = 0;       // along z
    D3DCOLOR colour = 0;
  };
  struct body_t {
    std::map<int32_t, box_t> boxes;
    bool dirty = false;  // the outlines must be built again
    system::debug_draw_vertices outlines;
  };

  debug_boxes_t() : body(std::make_shared<body_t>()) {}

  // The new box's id: the largest id held plus 1, or 1 when there is none.
  int32_t add(const D3DXVECTOR3& position, float width, float depth, D3DCOLOR colour);
  // False when the id is absent; a move to the same place while the boxes are clean changes nothing.
  bool move(int32_t id, const D3DXVECTOR3& position);
  // False when the id is absent.
  bool erase(int32_t id);
  // The rectangle outlines (x +- width / 2, z +- depth / 2) as lines, built again when dirty.
  void draw();

  std::shared_ptr<body_t> body;
};

}  // namespace orvane::field
