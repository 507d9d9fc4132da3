// The null skin's frames: shown at once, left at the next update.
#include "battle/units/skin/null_skin.h"

namespace orvane::battle {

bool null_skin_t::show_frame(const skin_frame_t&, double* time_left, bool) {
  *time_left = 0.0;
  return true;
}

void null_skin_t::advance_frame(double, double) {
  if (playing) advance_to_next_frame(true, 0.0);
}

}  // namespace orvane::battle
