// `orvane::field::camera_shake_t`: the field camera's queue of shakes and the offset the strongest
// of them gives the look-at point in a frame.
#pragma once

#include <deque>

#include "platform/d3dx/d3dx_math.h"

namespace orvane::field {

struct shake_record_t {
  double elapsed = 0.0;  // seconds
  double duration = 0.0;
  float amplitude = 0;
  float decay = 0;
  float horizontal = 0;  // weights of the normalised direction
  float vertical = 0;
};

class camera_shake_t {
 public:
  // Queues a shake: the first weight shakes vertically, the second horizontally. False, with
  // nothing queued, unless the duration and the amplitude are above 0, the decay is not negative
  // and the weights are not both 0.
  bool add(float amplitude, float decay, float first, float second, double duration);
  // Ages every shake and drops the finished ones from the front.
  void advance(double dt);
  // The frame's offset from the strongest shakes: a vertical one and one in a random horizontal
  // direction, each jittered by 10%; the shaking flag says whether one was given.
  void compose();

  std::deque<shake_record_t> queue;
  bool shaking = false;
  D3DXVECTOR3 offset;
  float strength = 0;
};

}  // namespace orvane::field
