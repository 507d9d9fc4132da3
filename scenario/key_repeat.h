// The repeat timer of a held key or pad button: it fires when the key is pressed, again after the
// input layer's first-repeat delay, then every repeat interval; releasing it (key 0) or changing
// to another key rearms the first delay.
#pragma once

#include <cstdint>

struct KeyRepeat {
  bool first = false;
  double remaining = 0.0;  // seconds until the next repeat
  int32_t key = 0;         // the key or command last seen; 0 none

  // Steps the timer by `step` seconds with `key` held (0 none); returns the key when it fires,
  // else 0.
  int32_t Step(double step, int32_t key);
};
