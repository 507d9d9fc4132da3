// The device state of all menu drawing, and the small filter guard the appearances share. Each state
// is put back at scope end only when it could be read, in the reverse order of setting.
#pragma once

#include <cstdint>

#include "media/graphic/render_guards.h"

namespace menu2 {

// Unsigned device values from the device's enumerations.
template <typename Value>
constexpr uint32_t DeviceValue(Value value) {
  return static_cast<uint32_t>(value);
}

// Sampler 0's minification and magnification filters, both set to one value.
class FilterGuard {
 public:
  explicit FilterGuard(uint32_t filter);

 private:
  orvane::graphic::sampler_state_guard_t min_;
  orvane::graphic::sampler_state_guard_t mag_;
};

// Alpha-blended, depth-tested but never written, unlit, point-sampled with wrapping; stream 0, the
// index buffer, the texture of stage 0 and the vertex format come back as they were.
class MenuRenderStateGuard {
 public:
  MenuRenderStateGuard();

  struct Stream {
    IDirect3DVertexBuffer9* buffer = nullptr;
    uint32_t offset = 0, stride = 0;
  };

 private:
  explicit MenuRenderStateGuard(const Stream& stream);

  orvane::graphic::render_state_guard_t cull_, lighting_, z_, zWrite_, zFunc_, srcBlend_,
      destBlend_, blendOp_, alphaBlend_, alphaTest_, alphaFunc_;
  orvane::graphic::sampler_state_guard_t addressU_, addressV_;
  FilterGuard filter_;
  orvane::graphic::stream_source_guard_t stream_;
  orvane::graphic::index_buffer_guard_t indices_;
  orvane::graphic::texture_guard_t texture_;
  orvane::graphic::fvf_guard_t fvf_;
};

}  // namespace menu2
