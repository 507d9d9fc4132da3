// `orvane::battle::null_skin_t`: the skin of a unit before the factory gives it its own. It shows
// nothing; each update moves its animation on by one frame.
#pragma once

#include "battle/units/skin/skin.h"

namespace orvane::battle {

class null_skin_t final : public skin_t {
 public:
  using skin_t::skin_t;

  void sync_sprite() override {}
  void draw_pass(int32_t, const bool&) override {}
  bool show_frame(const skin_frame_t&, double* time_left, bool) override;
  // The next frame at every call while playing; no frame events.
  void advance_frame(double step, double real_step) override;
};

}  // namespace orvane::battle
