// The repeat timer of held keys, paced by the input layer's repeat delay and interval.
#include "scenario/key_repeat.h"

#include <algorithm>

#include "media/input/input.h"

namespace {

double RepeatDelay(bool first) {
  if (TheDIApplication == nullptr) return 0.0;
  return first ? TheDIApplication->repeatDelay : TheDIApplication->repeatInterval;
}

}  // namespace

int32_t KeyRepeat::Step(double step, int32_t newKey) {
  if (newKey == key) {
    if (remaining > 0.0) remaining = std::max(remaining - step, 0.0);
  } else {
    remaining = 0.0;
    first = true;
  }
  const bool fires = remaining == 0.0 && newKey != 0;
  if (fires) remaining = RepeatDelay(first);
  first = remaining == 0.0;
  key = newKey;
  return fires ? newKey : 0;
}
