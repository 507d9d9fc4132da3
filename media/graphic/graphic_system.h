// `orvane::graphic::system_t`: the render context each game mode owns. Its outermost `begin` puts the
// device into the mode's known state, its outermost `end` draws the letterbox bars and puts it back.
#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "media/graphic/device_state_block.h"
#include "media/graphic/graphic_records.h"

namespace orvane {

// An object of which one is the current one.
template <typename T>
class active_object_t {
 public:
  virtual void activate() = 0;
  virtual ~active_object_t() = default;
};

}  // namespace orvane

namespace orvane::graphic {

// The matrices and mode word the game mode's drawing code reads (the mode's own business).
struct transform_slot_t {
  matrix_ptr first;
  matrix_ptr second;
  bool changed = true;
  int32_t mode = 2;
};

class system_t : public active_object_t<system_t> {
 public:
  // Throws std::runtime_error when there is no device record or it has no device.
  explicit system_t(void* owner);
  ~system_t() override;
  system_t(const system_t&) = delete;
  system_t& operator=(const system_t&) = delete;

  void activate() override;
  // Only the outermost pair of a nest does the work. Clear flags 0 clear nothing.
  bool begin(uint32_t clear_flags);
  void end();
  void draw_bars();

  struct bar_vertex_t {
    float x, y, z, rhw;
    D3DCOLOR colour;
  };

  void* owner() const { return owner_; }
  const std::shared_ptr<system_t>& self() const { return self_; }
  const std::vector<bar_vertex_t>& bar_vertices() const { return bars_; }
  int32_t nesting() const { return nesting_; }
  const device_state_t& device_state() const { return state_; }

  transform_slot_t transform;

 private:
  void* owner_;
  std::shared_ptr<system_t> self_;
  device_state_t state_;
  std::vector<bar_vertex_t> bars_;  // 12, or none when the screen has no bars
  int32_t nesting_ = 0;
};

// The system last activated; null once it is destroyed.
system_t* current_system();

// The virtual screen's filter for 2D drawing (point at scale 1, else linear).
uint32_t screen_texture_filter();

}  // namespace orvane::graphic
