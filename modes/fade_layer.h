// `orvane::system::fade_layer_t`: the full-screen black quad of a game mode, darkened by the lowest
// of four levels, each lowered by tweens that run over real or advancing time.
#pragma once

#include <array>
#include <cstdint>
#include <map>

#include "modes/screen_quad.h"
#include "platform/d3d9/d3d9_types.h"

namespace orvane::system {

struct fade_tween_t {
  bool keep = false;       // when false, removed once it has finished at level 1
  bool real_time = false;  // advanced by the frame's step rather than the mode's advancing step
  int32_t level_index = 0;
  float current = 1.0f;
  float from = 1.0f;
  float to = 1.0f;
  double elapsed = 0.0;
  double duration = 0.0;
};

// Where the quad is drawn.
enum fade_mode : int32_t {
  fade_drawn_last = 0,      // over everything the mode drew
  fade_drawn_by_layer = 1,  // by `draw_layer`
  fade_before_layer = 2,    // before `draw_layer`
  fade_read_by_mode = 3,    // no quad: the mode darkens its own scene by level 3
  fade_nothing = 4,
};

class fade_layer_t {
 public:
  // The id of the dimming tween; `fade_to` hands out ids from kFirstFadeId upward.
  static constexpr int32_t kDimTweenId = 1;
  static constexpr int32_t kFirstFadeId = 0x100000;

  fade_layer_t();

  // A new tween on level 3 from clear to `target`; the id is returned.
  int32_t fade_to(float target, bool remove_at_clear, double duration);
  // The tween with the id, made with the defaults when absent.
  fade_tween_t& tween(int32_t id) { return tweens[id]; }
  // The tween with the id, or null: an ended tween is never made again by looking for it.
  fade_tween_t* find_tween(int32_t id) {
    const auto found = tweens.find(id);
    return found == tweens.end() ? nullptr : &found->second;
  }

  // `advance` is the mode's advancing step, `step` the frame's real one.
  void update(double advance, double step);
  // The quad in the current darkness; every state it changes comes back.
  void draw();

  screen_quad_t quad;
  bool recolour = false;
  int32_t mode = fade_nothing;
  std::array<float, 4> levels{1.0f, 1.0f, 1.0f, 1.0f};
  float combined = 1.0f;
  std::map<int32_t, fade_tween_t> tweens;

 private:
  void advance_tweens(double advance, double step);
  void settle_mode();
};

}  // namespace orvane::system
