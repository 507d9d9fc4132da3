// The device states every world marker of the head-up display draws under, restored at scope end:
// lighting, fog and culling off, alpha blending on, no depth writes, the depth test as asked, a
// blend and a vertex format; and the textures of the markers, loaded from the interface folder.
#pragma once

#include <cstdint>
#include <memory>

#include "media/graphic/render_guards.h"
#include "media/graphic/texture_family.h"

namespace orvane::battle {

class marker_states_t {
 public:
  marker_states_t(bool depth_test, uint32_t fvf);
  marker_states_t(const marker_states_t&) = delete;
  marker_states_t& operator=(const marker_states_t&) = delete;

 private:
  graphic::render_state_guard_t lighting_;
  graphic::render_state_guard_t fog_;
  graphic::render_state_guard_t cull_;
  graphic::render_state_guard_t alpha_blend_;
  graphic::render_state_guard_t z_;
  graphic::render_state_guard_t z_write_;
  graphic::blend_backup_t blend_;
  graphic::fvf_guard_t fvf_;
};

inline constexpr graphic::raw_blend_t kAlphaBlend{D3DBLEND_SRCALPHA, D3DBLEND_INVSRCALPHA,
                                                  D3DBLENDOP_ADD};
inline constexpr graphic::raw_blend_t kAddBlend{D3DBLEND_SRCALPHA, D3DBLEND_ONE, D3DBLENDOP_ADD};

// The picture of the interface folder ("bmp\%s"), loaded; its device texture is none when missing.
std::shared_ptr<graphic::texture_t> load_interface_texture(const char* file);

}  // namespace orvane::battle
