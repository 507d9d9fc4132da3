// Number texts of description lines: rounding with ties to even, six significant digits, and the
// sign and unit words read from the interface texts once per run.
#include "gamedata/description_value.h"

#include <charconv>
#include <cmath>

#include "gamedata/btl_text.h"

namespace orvane {
namespace {

struct value_words_t {
  std::string percent;
  std::string times;
  std::string plus;
  std::string minus;
};

const value_words_t& value_words() {
  static const value_words_t words{btl_text(8, "%"), btl_text(9, " times"), btl_text(10, "+"),
                                   btl_text(11, "-")};
  return words;
}

// At most six significant digits without trailing zeros; exponent form from one million up and
// below 0.0001. Independent of the locale.
std::string general_number(double magnitude) {
  char text[32];
  const auto result =
      std::to_chars(text, text + sizeof text, magnitude, std::chars_format::general, 6);
  return std::string(text, result.ptr);
}

// The magnitude in steps of 1/d: the whole part, then "." and the steps beyond it when not 0.
std::string number_in_steps(double magnitude, double d) {
  const double steps = std::nearbyint(magnitude * d);
  const double whole = std::floor(steps / d);
  std::string text = general_number(whole);
  const double fraction = steps - whole * d;
  if (std::isfinite(fraction) && fraction != 0.0) {
    text += '.';
    text += general_number(fraction);
  }
  return text;
}

std::string sign_of(double v, const description_value_t& value) {
  const value_words_t& words = value_words();
  if (v < 0.0) return value.sign_words ? words.minus : "-";
  if (value.plus_sign) return value.sign_words ? words.plus : "+";
  return {};
}

}  // namespace

description_value_t plus_number(double value) {
  description_value_t number;
  number.value = value;
  number.plus_sign = true;
  return number;
}

description_value_t percentage(double value, bool plus_sign) {
  description_value_t number;
  number.value = value;
  number.multiplier = 100.0;
  number.plus_sign = plus_sign;
  number.percent = true;
  return number;
}

description_value_t times_factor(double value, int32_t digits) {
  description_value_t number;
  number.value = value;
  number.digits = digits;
  number.times = true;
  return number;
}

std::string description_value_text(const description_value_t& value) {
  const double v = value.value * value.multiplier;
  std::string text = sign_of(v, value);
  if (value.decimals != 0.0) {
    text += number_in_steps(std::fabs(v), value.decimals);
  } else {
    const double step = std::pow(10.0, -value.digits);
    text += general_number(std::nearbyint(std::fabs(v) / step) * step);
  }
  if (value.percent) {
    text += value_words().percent;
  } else if (value.times) {
    text += value_words().times;
  }
  return text + value.suffix;
}

void description_line_t::append(std::string_view text) {
  (values.empty() ? name : values.back().suffix) += text;
}

std::string description_line_t::text() const {
  std::string text = name;
  for (const description_value_t& value : values) text += description_value_text(value);
  return text;
}

}  // namespace orvane
