// Data-file patterns with one number: what is substituted, what is copied, what is refused.
#include "core/integer_format.h"

#include <gtest/gtest.h>

namespace {

// Runs FormatOneInteger over patterns it must format and patterns it must refuse with nullopt. A
// pattern without a conversion is copied and the number ignored, and %% gives a single percent
// sign.
TEST(IntegerFormat, SubstitutesOneIntegerConversionAndCopiesTheRest) {
  struct Case {
    const char* pattern;
    int64_t value;
    const char* formatted;
  };
  const Case cases[] = {
      {"%d", 7, "7"},
      {"%02d", 7, "07"},
      {"bmp\\title\\item%03d", 12, "bmp\\title\\item012"},
      {"%-4d|", -3, "-3  |"},
      {"%+i", 5, "+5"},
      {"%.3d", 4, "004"},
      {"100%% %d", 1, "100% 1"},
      {"no number", 9, "no number"},
      {"", 9, ""},
      {"\x83\x79\x81\x5B\x83\x57%d", 2,
       "\x83\x79\x81\x5B\x83\x57"
       "2"},
      {"%d", INT64_MIN, "-9223372036854775808"},
  };
  for (const Case& c : cases) {
    const std::optional<std::string> formatted = FormatOneInteger(c.pattern, c.value);
    ASSERT_TRUE(formatted.has_value()) << c.pattern;
    EXPECT_EQ(*formatted, c.formatted) << c.pattern;
  }
  // 999 is the widest field accepted; the next test has 1000 refused, both as width and as
  // precision.
  EXPECT_EQ(FormatOneInteger("%999d", 1)->size(), 999u);
}

TEST(IntegerFormat, RefusesEveryOtherConversionAndASecondNumber) {
  // The patterns ending in a lone % break off inside a conversion, even where a valid %d came
  // before.
  for (const char* pattern : {"%s", "%n", "%x", "%ld", "%d %d", "%5.2f", "%", "%1000d", "%.1000d",
                              "%*d", "abc%", "%d%"}) {
    EXPECT_FALSE(FormatOneInteger(pattern, 1).has_value()) << pattern;
  }
}

}  // namespace
