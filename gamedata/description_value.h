// The lines of item descriptions: a name followed by numbers, each number rounded to its digits and
// written with its sign, unit and suffix.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace orvane {

// One number of a description line.
struct description_value_t {
  double value = 0.0;
  double multiplier = 1.0;
  int32_t digits = 0;       // decimals kept: 0 whole numbers, 2 hundredths
  bool plus_sign = false;   // "+" before a value that is not negative
  bool sign_words = false;  // the signs come from the interface texts
  double decimals = 0.0;    // a factor d writes the value in steps of 1/d; 0 for none
  bool percent = false;     // "%" after the number
  bool times = false;       // " times" after the number, unless percent
  std::string suffix;
};

// A value with its sign shown.
description_value_t plus_number(double value);
// The value x 100 as a percentage.
description_value_t percentage(double value, bool plus_sign);
// A factor with " times", in steps of 10 to the power of minus `digits`.
description_value_t times_factor(double value, int32_t digits);

// The value as the line shows it, in the C locale whatever the desktop's.
std::string description_value_text(const description_value_t& value);

struct description_line_t {
  std::string name;
  std::vector<description_value_t> values;

  // Appends to the suffix of the last value, or to the name when there is no value yet.
  void append(std::string_view text);
  // The name followed directly by each value.
  std::string text() const;
};

}  // namespace orvane
