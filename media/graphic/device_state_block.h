// `orvane::graphic::device_state_t`: the fixed block of device state a game mode draws in, saved
// from the device before it is set and put back afterwards, item by item.
#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <optional>

#include "media/graphic/graphic_records.h"

namespace orvane::graphic {

inline constexpr size_t render_state_rows = 26;
inline constexpr size_t sampler_state_rows = 13;
inline constexpr size_t stage_state_rows = 17;

template <typename T>
using device_ref = std::unique_ptr<T, smart_ptr::releaser_t>;

class device_state_t {
 public:
  device_state_t();
  ~device_state_t() = default;
  device_state_t(const device_state_t&) = delete;
  device_state_t& operator=(const device_state_t&) = delete;

  // Saves every item the device reports and sets the block's value; an item the device does not
  // report is neither set nor restored.
  void apply();
  // Puts the saved items back; with `release` the block is no longer applied and lets go of the
  // resources it saved.
  void restore(bool release);
  bool applied() const { return applied_; }

 private:
  void apply_states();
  void apply_items();
  void restore_items();
  void restore_states();
  void release_references();

  struct stream_source_t {
    device_ref<IDirect3DVertexBuffer9> buffer;
    uint32_t offset = 0;
    uint32_t stride = 0;
  };

  bool applied_ = false;
  std::array<std::optional<uint32_t>, render_state_rows> render_;
  std::array<std::optional<uint32_t>, sampler_state_rows * 2> sampler_;  // row x 2 + sampler
  std::array<std::optional<uint32_t>, stage_state_rows * 2> stage_;      // row x 2 + stage
  std::optional<light_ptr> light_;
  std::optional<BOOL> light_enable_;
  std::optional<device_ref<IDirect3DSurface9>> render_target_;
  std::optional<device_ref<IDirect3DBaseTexture9>> texture_;
  std::optional<stream_source_t> stream_source_;
  std::optional<uint32_t> stream_frequency_;
  std::optional<device_ref<IDirect3DIndexBuffer9>> indices_;
  std::optional<uint32_t> fvf_;
  std::optional<material_ptr> material_;
  std::optional<blend_ptr> blend_;
};

}  // namespace orvane::graphic
