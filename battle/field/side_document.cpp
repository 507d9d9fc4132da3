/*
 * Turns doubles into integers, testing for finite values and range ahead of each cast, because
 * casting a double that does not fit the target type is undefined behaviour in C++.
 */
#include "battle/field/side_document.h"

#include <cmath>

namespace orvane::field {

int64_t truncate_to_int64(double number) {
  constexpr double kLimit = 9223372036854775808.0;  // 2^63
  if (!std::isfinite(number) || std::fabs(number) >= kLimit) return 0;
  return static_cast<int64_t>(number);
}

std::optional<int32_t> side_cell_number(const j2b::value_t& value) {
  constexpr double kLimit = 1073741824.0;  // 2^30
  const double* number = value.get_number();
  if (number == nullptr || !std::isfinite(*number) || std::fabs(*number) > kLimit) return {};
  return static_cast<int32_t>(*number);
}

}  // namespace orvane::field
