/*
 * Sets up the guards in member order, so the blend is applied first and the render states follow.
 */
#include "menu2/flat_quad_states.h"

#include "media/graphic/blend_presets.h"

namespace orvane {

flat_quad_states_t::flat_quad_states_t()
    : blend_(*graphic::default_blend()),
      specular_(D3DRS_SPECULARENABLE, false),
      lighting_(D3DRS_LIGHTING, false),
      fog_(D3DRS_FOGENABLE, false),
      z_(D3DRS_ZENABLE, false),
      z_write_(D3DRS_ZWRITEENABLE, false) {}

}  // namespace orvane
