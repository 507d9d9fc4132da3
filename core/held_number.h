// Numbers read from data files held to the range the game can use, where they are read. A number
// that has to change writes one warning line naming the file and the field, once for each file,
// field and cause (below the range, above it, NaN), so that a number read every frame, or a source
// that sends ever new values, is not logged every time.
#pragma once

namespace orvane::usual {

struct number_range_t {
  double lowest;
  double highest;
  double if_nan;  // what a NaN becomes
};

double held_number(double value, const number_range_t& range, const char* file, const char* field);

}  // namespace orvane::usual
