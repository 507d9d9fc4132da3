// Script values: number and text conversions with their clamps and special forms, and the ring
// of temporary texts.
#include "script/script_value.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>

namespace {

TEST(ScriptValueTest, TextConversions) {
  struct Case {
    const char* text;
    int32_t asInt;
    uint32_t asUint;
  };
  // Text in plain integer form is clamped to the signed range first and then reinterpreted, so "
  // -7" becomes 4294967296 - 7 as unsigned. Text with a fraction takes the floating-point way,
  // where 3000000000.0 fits unsigned whole and negative infinity stops at 0.
  const Case cases[] = {
      {"12", 12, 12},
      {"12.9", 12, 12},
      {"1e3", 1000, 1000},
      {"  -7", -7, 4294967289u},
      {"-1.#INF", INT32_MIN, 0},
      {"1.#INF", INT32_MAX, 4294967295u},
      {"1.#QNAN", 0, 0},
      {"3000000000", INT32_MAX, 2147483647u},  // integer conversion, clamped to 32 bits
      {"-5000000000", INT32_MIN, 2147483648u},
      {"3000000000.0", INT32_MAX, 3000000000u},
      {"", 0, 0},
  };
  for (const Case& c : cases) {
    const script_value_t v = script_value_t::from_text(c.text);
    EXPECT_EQ(v.to_int(), c.asInt) << c.text;
    EXPECT_EQ(v.to_uint(), c.asUint) << c.text;
  }
}

TEST(ScriptValueTest, DoubleClamps) {
  struct Case {
    double value;
    int32_t asInt;
    uint32_t asUint;
  };
  // Doubles are cut toward zero and then clamped to the target's range, so -1.5 gives -1 signed
  // but 0 unsigned; NaN gives 0 for both.
  const Case cases[] = {{5e9, INT32_MAX, 4294967295u},
                        {-1.5, -1, 0},
                        {std::numeric_limits<double>::quiet_NaN(), 0, 0},
                        {-3e9, INT32_MIN, 0},
                        {7.99, 7, 7}};
  for (const Case& c : cases) {
    const script_value_t v = script_value_t::from_double(c.value);
    EXPECT_EQ(v.to_int(), c.asInt) << c.value;
    EXPECT_EQ(v.to_uint(), c.asUint) << c.value;
  }
  EXPECT_EQ(script_value_t::from_uint(4000000000u).to_double(), 4000000000.0);
  // An unsigned value keeps its bits rather than clamping: 4000000000 reads as -294967296.
  EXPECT_EQ(script_value_t::from_uint(4000000000u).to_int(), static_cast<int32_t>(4000000000u));
}

TEST(ScriptValueTest, NumbersWrittenAsTextReadBack) {
  EXPECT_EQ(script_value_t::from_int(-5).to_text(), "-5");
  EXPECT_EQ(script_value_t::from_uint(4294967295u).to_text(), "4294967295");
  // Twenty decimals expose the stored binary value, so scripts see more than the short form 0.1.
  EXPECT_EQ(script_value_t::from_double(0.1).to_text(), "0.10000000000000000555");
  for (double d :
       {std::numeric_limits<double>::infinity(), -std::numeric_limits<double>::infinity(), 1.25}) {
    const std::string text = script_value_t::from_double(d).to_text();
    EXPECT_EQ(script_value_t::from_text(text).to_double(), d) << text;
  }
  // NaN never equals itself, so it cannot join the round-trip loop above; its text and its reading
  // are checked separately.
  const std::string nan =
      script_value_t::from_double(std::numeric_limits<double>::quiet_NaN()).to_text();
  EXPECT_EQ(nan, "1.#QNAN");
  EXPECT_TRUE(std::isnan(script_value_t::from_text("-1.#ind").to_double()));
}

TEST(ScriptValueTest, TempTextRingReusesAfterThirtyTwo) {
  EXPECT_STREQ(ScriptTempText(nullptr), "");
  const char* first = ScriptTempText("first");
  // With "first" these 31 calls fill 32 slots, so the earliest text is still intact. The next call
  // takes its slot, which means a pointer must not be kept across 32 further calls.
  for (int i = 0; i < 31; ++i) ScriptTempText("other");
  EXPECT_STREQ(first, "first");
  const char* again = ScriptTempText("thirty-third");
  EXPECT_EQ(again, first);
  EXPECT_STREQ(first, "thirty-third");
}

}  // namespace
