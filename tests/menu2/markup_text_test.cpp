// What balloons and rows measure of marked-up Shift-JIS text: rows at '/' and line feeds, colour
// spans left out, and trail bytes that look like markup kept as text.
#include "menu2/markup_text.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/text/cp932.h"

namespace {

using Rows = std::vector<std::string>;

TEST(MarkupText, BalloonRowsSplitAndDropSpansWithinTheirRow) {
  const std::string long_vowel = Utf8ToCp932("ー");  // its trail byte is '['
  struct Case {
    std::string body;
    Rows rows;
  };
  const Case cases[] = {
      {"one", {"one"}},
      {"one/two", {"one", "two"}},
      {"one//two", {"one", "", "two"}},
      {"one/", {"one", ""}},
      {"a\nb", {"a", "b"}},
      {"[FFFF0000]word[]", {"word"}},
      {"[FF0000/next", {"", "next"}},  // a span ends with its row
      {long_vowel + "x]", {long_vowel + "x]"}},
  };
  for (const Case& c : cases) EXPECT_EQ(BalloonRows(c.body), c.rows) << c.body;
}

TEST(MarkupText, SpansPrefixesAndDrawnRows) {
  const std::string kanji = Utf8ToCp932("漢");
  EXPECT_EQ(WithoutColourSpans("a[FF00FF00]b[]c"), "abc");
  EXPECT_EQ(WithoutColourSpans("a[unclosed"), "a");
  EXPECT_EQ(CharacterPrefix("a" + kanji + "b", 2), 1u) << "a character is never cut";
  EXPECT_EQ(CharacterPrefix("a" + kanji + "b", 3), 3u);
  EXPECT_EQ(DrawnBalloonRows("one//two/"), (Rows{"one", "two"}));
}

}  // namespace
