// What the picture commands share in reading their arguments: a nil text is empty, an empty target
// is the last named picture, and numbers become integers by truncation.
#pragma once

#include <cmath>
#include <cstdint>

#include "scenario/pictures.h"

inline const char* TextOrEmpty(const char* text) { return text != nullptr ? text : ""; }

inline const char* TargetOrLastNamed(const char* target) {
  return *TextOrEmpty(target) != '\0' ? target : ThePictureState.lastNamed.c_str();
}

// The integer part; NaN and values beyond the range give the lowest value, as the processor's
// truncating conversion does.
inline int32_t TruncToInt(double value) {
  if (!(value > -2147483649.0 && value < 2147483648.0)) return INT32_MIN;
  return static_cast<int32_t>(std::trunc(value));
}
