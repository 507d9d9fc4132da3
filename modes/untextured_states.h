// The device states of untextured drawing over a scene: specular, lighting, fog, depth test and
// depth writes off, no texture on stage 0, and a vertex format; all come back at scope end.
#pragma once

#include <cstdint>

#include "media/graphic/render_guards.h"

namespace orvane::system {

class untextured_states_t {
 public:
  explicit untextured_states_t(uint32_t fvf) : fvf_(fvf) {}
  untextured_states_t(const untextured_states_t&) = delete;
  untextured_states_t& operator=(const untextured_states_t&) = delete;

 private:
  graphic::render_state_guard_t specular_{D3DRS_SPECULARENABLE, false};
  graphic::render_state_guard_t lighting_{D3DRS_LIGHTING, false};
  graphic::render_state_guard_t fog_{D3DRS_FOGENABLE, false};
  graphic::render_state_guard_t z_{D3DRS_ZENABLE, false};
  graphic::render_state_guard_t z_write_{D3DRS_ZWRITEENABLE, false};
  graphic::texture_guard_t texture_{0};
  graphic::fvf_guard_t fvf_;
};

}  // namespace orvane::system
