// Motion evaluators as the builders set them.
#include "efEffect/motion_tracks.h"

#include <algorithm>

// Builds one evaluator; each data block takes at most four values, with further ones ignored and
// missing ones left at zero.
MotionEvaluator MotionTrack(MotionFn function, TweenCurveFn curve,
                            std::initializer_list<float> data1,
                            std::initializer_list<float> data2) {
  MotionEvaluator e{function, {curve, 0}, {}, {}};
  std::copy_n(data1.begin(), std::min<size_t>(data1.size(), 4), e.data1);
  std::copy_n(data2.begin(), std::min<size_t>(data2.size(), 4), e.data2);
  return e;
}
