// `battle::ground_marks_t`: timed red squares on grid cells that unit code asks for (the cells an
// attack will hit): the ground darkened under them and a red glow added, fading during their last
// second.
#pragma once

#include <cstdint>
#include <deque>
#include <vector>

#include "battle/field/bound_shape.h"
#include "battle/field/point.h"
#include "modes/field_records.h"
#include "platform/d3d9/d3d9.h"

namespace orvane::battle {

// 0x042: position and colour.
struct mark_vertex_t {
  float x, y, z;
  D3DCOLOR colour;
};

class ground_marks_t {
 public:
  struct entry_t {
    std::vector<mark_vertex_t> pale;
    std::vector<mark_vertex_t> coloured;
    std::vector<uint16_t> indices;
    float base_alpha = 192.0f / 255.0f;
    double remaining = 0.0;
    double rate = 1.0;
    bool skip_centre = false;

    void set_colours(double fade);
  };

  // The cells of the shape's set for the direction around the cell, on the field's grid.
  void add(const field::field_grid& grid, const field::bound_shape_t* shape,
           field::direction_id direction, point_t cell, bool skip_centre, double time);
  void advance(double dt);
  void draw();

  bool enabled = true;
  std::deque<entry_t> entries;
};

}  // namespace orvane::battle
