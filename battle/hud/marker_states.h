// The device states the head-up display draws under, restored at scope end: those of the world
// markers (lighting, fog and culling off, alpha blending on, no depth writes, the depth test as
// asked, a blend and a vertex format) and those of the screen layer; and the textures of the
// markers, loaded from the interface folder.
#pragma once

#include <array>
#include <cstdint>
#include <memory>

#include "media/graphic/render_guards.h"
#include "media/graphic/texture_family.h"

namespace orvane::battle {

// Stage 0 multiplies the texture by the vertex colour, in colour and alpha, so that the alpha of
// quads and vertices counts; the stage's six operation states come back at scope end.
class stage_modulate_t {
 public:
  stage_modulate_t();
  ~stage_modulate_t();
  stage_modulate_t(const stage_modulate_t&) = delete;
  stage_modulate_t& operator=(const stage_modulate_t&) = delete;

 private:
  std::array<uint32_t, 6> saved_{};
  bool saved_ok_ = false;
};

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
  stage_modulate_t stage_;
};

// The screen layer's states: the default blend, texture stage 0 and the vertex format kept, and
// the stage multiplying by the vertex colour.
class layer_states_t {
 public:
  layer_states_t();
  layer_states_t(const layer_states_t&) = delete;
  layer_states_t& operator=(const layer_states_t&) = delete;

 private:
  graphic::blend_guard_t blend_;
  graphic::texture_guard_t texture_;
  graphic::fvf_guard_t fvf_;
  stage_modulate_t stage_;
};

inline constexpr graphic::raw_blend_t kAlphaBlend{D3DBLEND_SRCALPHA, D3DBLEND_INVSRCALPHA,
                                                  D3DBLENDOP_ADD};
inline constexpr graphic::raw_blend_t kAddBlend{D3DBLEND_SRCALPHA, D3DBLEND_ONE, D3DBLENDOP_ADD};

// The picture of the interface folder ("bmp\%s"), loaded; its device texture is none when missing.
std::shared_ptr<graphic::texture_t> load_interface_texture(const char* file);

}  // namespace orvane::battle
