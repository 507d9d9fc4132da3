// The value-document sources: every kind of value, texts turned into Shift-JIS, and the line of the
// first fault of a source that is not one value.
#include "tools/valuec/value_source.h"

#include <gtest/gtest.h>

#include <string>

#include "platform/text/cp932.h"

namespace {

using orvane::j2b::value_t;

TEST(ValueSourceTest, EveryKindOfValueReadsAsTheCodecHoldsIt) {
  const std::string source =
      "{\n  \"crc\": 3151818451,\n  \"range\": [-1.5, 2e3, 0],\n"
      "  \"name\": \"草原 \\\"a\\\"\",\n  \"flags\": [true, false, null],\n"
      "  \"nested\": {\"1\": [[3, 4]]}, \"empty\": {}\n}\n";
  value_t value;
  std::string error;
  // This has to be fatal: the lines below dereference lookups that find nothing if the parse
  // failed.
  ASSERT_TRUE(valuec::parse_value_source(source, value, error)) << error;
  // The number is above 2147483647, the largest signed 32-bit value, yet a double holds it
  // exactly.
  EXPECT_EQ(*value.find_number("crc"), 3151818451.0);
  EXPECT_EQ(value.find_array("range")->size(), 3u);
  EXPECT_EQ(*(*value.find_array("range"))[1].get_number(), 2000.0);
  // The source text escapes its inner quotes with backslashes. The value holds the bare quotes, in
  // Shift-JIS, so the expected text is converted as well.
  EXPECT_EQ(*value.get_object()->at("name").get_string(), Utf8ToCp932("草原 \"a\""));
  EXPECT_EQ(*(*value.find_array("flags"))[0].get_bool(), 1);
  EXPECT_TRUE((*value.find_array("flags"))[2].is_null());
  const value_t& nested = value.get_object()->at("nested");
  // Follows {"1": [[3, 4]]}: the array under "1", its first element, which is [3, 4], then index 1
  // of that, which is 4.
  EXPECT_EQ(*(*(*nested.find_array("1"))[0].get_array())[1].get_number(), 4.0);
  EXPECT_TRUE(value.get_object()->at("empty").get_object()->empty());

  // The document the compiler writes reads back as the same value.
  const std::vector<unsigned char> bytes = orvane::j2b::write_document(value);
  EXPECT_EQ(orvane::j2b::parse_document(bytes.data(), bytes.size()), value);
}

TEST(ValueSourceTest, AFaultIsRefusedWithItsLine) {
  struct Case {
    std::string source;
    std::string error;
  };
  const Case cases[] = {
      {"{\n\"a\": 1,\n\"b\" 2\n}", "line 3: ':' expected"},
      {"{\n\"a\": [1, 2\n}", "line 3: ']' expected"},
      {"[1,\n oops]", "line 2: a value expected"},
      {"{\"a\": 1, \"a\": 2}", "line 1: member \"a\" twice"},
      {"[1] 2", "line 1: text after the value"},
      {"", "line 1: a value expected"},
      {"\"open\n\"", "line 1: a text ends at the end of its line"},
      {"[1e999]", "line 1: a value expected"},
      {"\"\\q\"", "line 1: unknown escape \\q"},
      {"\"😀\"", "line 1: \"😀\" has no Shift-JIS form"},
      {std::string(100, '[') + std::string(100, ']'), "line 1: nested too deeply"},
  };
  for (const Case& c : cases) {
    value_t value;
    std::string error;
    EXPECT_FALSE(valuec::parse_value_source(c.source, value, error)) << c.source;
    // The whole message has to match, not just its beginning.
    EXPECT_EQ(error, c.error) << c.source;
  }
}

}  // namespace
