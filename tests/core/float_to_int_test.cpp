// The checked float-to-integer conversion at the edges of each type.
#include "core/float_to_int.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <limits>

namespace {

using orvane::usual::checked_int;
using orvane::usual::clamped_int;

// Feeds checked_int and clamped_int values on both sides of each type's limits. Both drop the
// fraction toward zero. When the result does not fit, the first gives nullopt and the second the
// nearest limit; for not a number the second gives 0 or the fallback passed to it.
constexpr double kNan = std::numeric_limits<double>::quiet_NaN();
constexpr double kInf = std::numeric_limits<double>::infinity();

TEST(FloatToIntTest, Int32Edges) {
  struct Case {
    double value;
    std::optional<int32_t> checked;
    int32_t clamped;
  };
  // The range is judged after truncation: 2147483647.9 still fits as 2147483647, while
  // 2147483648.0 does not.
  const Case cases[] = {
      {0.0, 0, 0},
      {-0.9, 0, 0},
      {2.9, 2, 2},
      {-2.9, -2, -2},
      {2147483647.0, 2147483647, 2147483647},
      {2147483647.9, 2147483647, 2147483647},
      {2147483648.0, std::nullopt, 2147483647},
      {-2147483648.0, -2147483648, -2147483648},
      {-2147483648.9, -2147483648, -2147483648},
      {-2147483649.0, std::nullopt, -2147483648},
      {1e300, std::nullopt, 2147483647},
      {kInf, std::nullopt, 2147483647},
      {-kInf, std::nullopt, -2147483648},
      {kNan, std::nullopt, 0},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(checked_int<int32_t>(c.value), c.checked) << c.value;
    EXPECT_EQ(clamped_int<int32_t>(c.value), c.clamped) << c.value;
  }
  EXPECT_EQ(clamped_int<int32_t>(kNan, -1), -1);
}

TEST(FloatToIntTest, OtherTypes) {
  EXPECT_EQ(checked_int<uint32_t>(4294967295.0), 4294967295u);
  EXPECT_EQ(checked_int<uint32_t>(4294967296.0), std::nullopt);
  // -0.5 truncates to 0 and fits an unsigned type; -1.0 does not.
  EXPECT_EQ(checked_int<uint32_t>(-0.5), 0u);
  EXPECT_EQ(checked_int<uint32_t>(-1.0), std::nullopt);
  EXPECT_EQ(clamped_int<uint8_t>(300.0), 255);
  EXPECT_EQ(clamped_int<int16_t>(-1e9), -32768);
  EXPECT_EQ(checked_int<int64_t>(9223372036854775807.0), std::nullopt);  // rounds to 2^63
  // -2^63 is exact as a double and is the type's minimum, so this end is accepted.
  EXPECT_EQ(checked_int<int64_t>(-9223372036854775808.0), std::numeric_limits<int64_t>::min());
  EXPECT_EQ(clamped_int<int64_t>(1e19), std::numeric_limits<int64_t>::max());
}

}  // namespace
