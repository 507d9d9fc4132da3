// The one conversion of a floating-point number to an integer: a number from outside data may be
// NaN, infinite or beyond the integer type, and a plain cast of such a number is undefined.
#pragma once

#include <cmath>
#include <concepts>
#include <limits>
#include <optional>

namespace orvane::usual {

// The number truncated toward zero, when that integer fits `Int`; nothing for NaN, an infinity or a
// number beyond the type.
template <std::integral Int>
inline std::optional<Int> checked_int(double value) {
  // 2^digits is exact in a double; the type holds [-2^digits, 2^digits) (signed) or [0, 2^digits).
  const double limit = std::ldexp(1.0, std::numeric_limits<Int>::digits);
  const double lowest = std::numeric_limits<Int>::is_signed ? -limit : 0.0;
  const double whole = std::trunc(value);
  if (!(whole >= lowest && whole < limit)) return std::nullopt;
  return static_cast<Int>(whole);
}

// The number truncated toward zero and held to the type's range (an infinity gives the nearer
// limit); `if_nan` for NaN.
template <std::integral Int>
inline Int clamped_int(double value, Int if_nan = 0) {
  if (std::isnan(value)) return if_nan;
  if (const std::optional<Int> fits = checked_int<Int>(value)) return *fits;
  return value < 0 ? std::numeric_limits<Int>::min() : std::numeric_limits<Int>::max();
}

}  // namespace orvane::usual
