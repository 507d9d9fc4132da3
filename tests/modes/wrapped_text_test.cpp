// Wrapping dialog text: closing punctuation that stays past the edge, opening brackets moved to
// the next line, the line breaks and the line height, colour tags carried over a wrap, a lead byte
// at the very end, and the step-by-step measure against measuring every line prefix.
#include "modes/wrapped_text.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/text/cp932.h"
#include "tests/modes/measuring_font.h"

namespace {

using orvane::usual::prefix_meter_t;
using orvane::usual::step_sum_meter_t;
using orvane::usual::text_extent_t;
using orvane::usual::wrap_text;
using orvane::usual::wrapped_line_t;

struct Line {
  std::string utf8;
  int32_t y;
  bool operator==(const Line&) const = default;
};

std::ostream& operator<<(std::ostream& out, const Line& line) {
  return out << '"' << line.utf8 << "\" at " << line.y;
}

std::vector<Line> Readable(const std::vector<wrapped_line_t>& lines) {
  std::vector<Line> readable;
  for (const wrapped_line_t& line : lines) readable.push_back({Cp932ToUtf8(line.text), line.y});
  return readable;
}

// Double-byte characters 20 pixels wide: five fit the 100 pixels of the box.
std::vector<Line> Wrap(const std::string& utf8, int32_t top = 0) {
  const modes_test::measuring_font_t font(20);
  return Readable(wrap_text(Utf8ToCp932(utf8), {30, top, 130}, font));
}

TEST(WrappedText, KeepsTheJapaneseLineBreakingRules) {
  struct Case {
    const char* what;
    const char* text;
    std::vector<Line> lines;
  };
  const Case cases[] = {
      {"a full stop past the edge stays; the break comes before the next character",
       "あいうえお。かき",
       {{"あいうえお。", 0}, {"かき", 12}}},
      {"an opening bracket never ends a line", "あいうえ「か」", {{"あいうえ", 0}, {"「か」", 12}}},
      {"the first character of a line is never measured, so it is never moved",
       "「あいうえおか",
       {{"「あいうえ", 0}, {"おか", 12}}},
      {"a text opening with a break advances by no height yet", "\nあい", {{"", 0}, {"あい", 0}}},
      {"CR LF, the two characters \\n and a lone CR each end a line",
       "ああ\r\nいい\\nうう\rええ",
       {{"ああ", 0}, {"いい", 12}, {"うう", 24}, {"ええ", 36}}},
      {"a red tag carries over the wrap; the empty tag returns to black from there",
       "[ff0000]あいうえおか[]きくけこさし",
       {{"[ff0000]あいうえお", 0}, {"[ff0000]か[]きくけこ", 12}, {"さし", 24}}},
      {"a tag that is no number leaves the colour",
       "[zz]あいうえおか",
       {{"[zz]あいうえお", 0}, {"か", 12}}},
  };
  for (const Case& c : cases) EXPECT_EQ(Wrap(c.text), c.lines) << c.what;
}

TEST(WrappedText, StartsAtTheTopOfTheBox) {
  EXPECT_EQ(Wrap("あいうえおかき", 40), (std::vector<Line>{{"あいうえお", 40}, {"かき", 52}}));
}

TEST(WrappedText, LeavesOutTheLinesThatWouldEndBelowTheBox) {
  const modes_test::measuring_font_t font(20);
  const std::string text = Utf8ToCp932("あいうえおかきくけこさしすせそ");  // three lines of 12
  struct Case {
    int32_t bottom;
    size_t lines;
  };
  for (const Case& c : {Case{36, 3}, Case{35, 2}, Case{12, 1}, Case{11, 0}})
    EXPECT_EQ(wrap_text(text, {30, 0, 130, c.bottom}, font).size(), c.lines) << c.bottom;
}

TEST(WrappedText, EmptyTextHasNoLines) { EXPECT_TRUE(Wrap("").empty()); }

TEST(WrappedText, StopsAtTheEndAfterALeadByte) {
  const modes_test::measuring_font_t font(20);
  const std::string text = Utf8ToCp932("あ") + "\x82";
  const auto lines = wrap_text(text, {0, 0, 100}, font);
  ASSERT_EQ(lines.size(), 1u);
  EXPECT_EQ(lines[0].text, text);
}

TEST(WrappedText, AZeroByteEndsTheText) {
  const modes_test::measuring_font_t font(20);
  const std::string text("ab\0cd", 5);
  const auto lines = wrap_text(text, {0, 0, 100}, font);
  ASSERT_EQ(lines.size(), 1u);
  EXPECT_EQ(lines[0].text, "ab");
}

TEST(WrappedText, ABracketIsNeverFoundInATrailByte) {
  // The trail byte of "ゼ" is 0x5B, a "[".
  const std::string text = "[" + Utf8ToCp932("ゼ") + "ff]";
  ASSERT_EQ(text[2], '[');  // inside the tag: the tag still ends at the last byte
  EXPECT_EQ(orvane::usual::colour_tag_end(text, 0), text.size());
}

// Half-pixel single-byte widths (a cell of 21) make the rounding of the sum matter.
TEST(WrappedText, MeasuringEachStepOnceBreaksWhereMeasuringEveryPrefixDoes) {
  const modes_test::measuring_font_t font(21);
  const std::string text = Utf8ToCp932(
      "Lv.12の[ff8000]剣士[]は、「旅の途中」で aBc 123 を見つけた。\r\nまた、[00ff00]薬草[]"
      "を三つ（ひとつは予備）持っていく…");
  ASSERT_TRUE(step_sum_meter_t::measures_alone(text));
  const orvane::usual::measure_fn measure = [&font](const char* part) {
    text_extent_t extent;
    font.GetTextExtent(part, &extent.width, &extent.height);
    return extent;
  };
  for (int32_t width = 1; width <= 260; ++width) {
    step_sum_meter_t steps(text, measure);
    prefix_meter_t prefixes(text, measure);
    EXPECT_EQ(Readable(wrap_text(text, {0, 0, width}, steps)),
              Readable(wrap_text(text, {0, 0, width}, prefixes)))
        << "width " << width;
  }
}

TEST(WrappedText, StepsMeasureAloneOnlyWithoutEscapesAndIconSpans) {
  struct Case {
    std::string text;
    bool alone;
  };
  const Case cases[] = {
      {"plain", true},          {"two\\nlines", true},
      {"[ff0000]red[]", true},  {Utf8ToCp932("ソ"), true},  // its trail byte is a backslash
      {"an \\escape", false},   {"an icon {12}", false},
      {"[ff 00]spaced", false}, {"[unclosed", false},
  };
  for (const Case& c : cases)
    EXPECT_EQ(step_sum_meter_t::measures_alone(c.text), c.alone) << c.text;
}

}  // namespace
