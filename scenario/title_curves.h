// The title menu's table of easing curves, addressed by the curve index of a motion record: the
// named curves of the same index, except that 0 holds the end value from the start and 13 is one
// arch of a sine.
#pragma once

#include <cstdint>

#include "media/planes/tween.h"

inline constexpr int32_t kTitleCurveCount = 23;

// True for the indexes the table has (0 .. 22).
inline bool IsTitleCurveIndex(int32_t index) { return index >= 0 && index < kTitleCurveCount; }

// The curve at a valid index (see IsTitleCurveIndex).
TweenCurveFn TitleCurve(int32_t index);
