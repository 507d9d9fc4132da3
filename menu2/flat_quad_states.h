// The device state that flat screen quads are drawn with: the standard alpha blend, and specular
// lighting, lighting, fog, depth test and depth writes off; all put back at scope end, the render
// states in reverse order and the blend last.
#pragma once

#include "media/graphic/render_guards.h"

namespace orvane {

class flat_quad_states_t {
 public:
  flat_quad_states_t();

 private:
  graphic::blend_guard_t blend_;
  graphic::render_state_guard_t specular_;
  graphic::render_state_guard_t lighting_;
  graphic::render_state_guard_t fog_;
  graphic::render_state_guard_t z_;
  graphic::render_state_guard_t z_write_;
};

}  // namespace orvane
