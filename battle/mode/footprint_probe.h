// `dummy_object_t`: an enemy's footprint that stands nowhere, asking a field's entry grid whether a
// unit of that footprint would fit a cell before one is made there.
#pragma once

#include "battle/field/enter.h"

namespace orvane::battle {

class dummy_object_t : public field::enter_t::object_t {
 public:
  explicit dummy_object_t(const field::bound_shape_t* shape) {
    side = 2;
    set_footprint(shape);
  }

  // Every cell of the footprint open and free of other occupants.
  bool fits(const field::enter_t& grid, point_t cell) const {
    return grid.shape_state(footprint(), cell, this, 0) == 2;
  }
};

}  // namespace orvane::battle
