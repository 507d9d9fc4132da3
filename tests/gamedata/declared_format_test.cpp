// The declared-argument formatter: conversions, flags, widths, and every pattern it refuses.
#include "gamedata/declared_format.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

namespace {

using orvane::format_arg_t;

// Passes each pattern with its argument list to format_declared and compares the whole optional
// result, so a refused pattern is expected as nullopt, not as a partly filled text. Arguments must
// match the conversions in number and kind: a spare argument is refused just like a missing one.
// Length letters, star widths, four-digit widths or precisions and the conversions %n, %c and %p
// are refused even though an argument is there.
TEST(DeclaredFormatTest, SubstitutesDeclaredConversionsAndRefusesTheRest) {
  const std::vector<format_arg_t> one_int = {int64_t{42}};
  // With %+05d the sign counts towards the width of five, so -5 becomes -0005, and %.2s cuts abc
  // to ab.
  const std::vector<format_arg_t> int_text = {int64_t{-5}, std::string_view("abc")};
  const std::vector<format_arg_t> number = {1.5};
  const std::vector<format_arg_t> none;
  struct Case {
    const char* pattern;
    const std::vector<format_arg_t>& args;
    std::optional<std::string> expected;
  } cases[] = {
      {"HP %d", one_int, "HP 42"},
      {"%05d|%-4i|", int_text, std::nullopt},  // the text is no integer
      {"%+05d %.2s", int_text, "-0005 ab"},
      {"%x %X %o %u", one_int, std::nullopt},  // four conversions, one argument
      {"%#x", one_int, "0x2a"},
      {"%.1f%%", number, "1.5%"},
      {"%8.3e", number, "1.500e+00"},
      {"100%%", none, "100%"},
      {"plain", none, "plain"},
      {"\x82\xa0%d\x82\xa2", one_int,
       "\x82\xa0"
       "42\x82\xa2"},
      {"%n", one_int, std::nullopt},
      {"%s", one_int, std::nullopt},
      {"%d", number, std::nullopt},
      {"%ld", one_int, std::nullopt},
      {"%*d", one_int, std::nullopt},
      {"%1234d", one_int, std::nullopt},
      {"%.1234f", number, std::nullopt},
      {"%d", none, std::nullopt},
      {"plain", one_int, std::nullopt},
      {"50%", none, std::nullopt},
      {"%c", one_int, std::nullopt},
      {"%p", one_int, std::nullopt},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(orvane::format_declared(c.pattern, c.args), c.expected) << c.pattern;
  }
}

}  // namespace
