// One motion evaluator with its curve and data blocks, as the builders set them.
#pragma once

#include <initializer_list>

#include "scene/effects/motion_evaluators.h"

MotionEvaluator MotionTrack(MotionFn function, TweenCurveFn curve,
                            std::initializer_list<float> data1,
                            std::initializer_list<float> data2 = {});
