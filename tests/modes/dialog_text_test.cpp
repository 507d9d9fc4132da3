// Dialog text without a device: font sizes at several screen scales, colour tags, aligned offsets
// (an odd width centred), text entries and labels that keep their alignment.
#include "modes/dialog_text.h"

#include <gtest/gtest.h>

#include <memory>

#include "core/canvas.h"
#include "modes/font_metrics.h"
#include "modes/text_label.h"
#include "tests/modes/measuring_font.h"

namespace {

using namespace orvane::usual;

TEST(FontMetrics, RoundsToWholePixelsAtTheScreenScale) {
  struct Case {
    double scale;
    float size;
    uint32_t pixels;
    float size_back;
    float pitch;
  };
  const Case cases[] = {
      {1.25, 16.0f, 20, 16.0f, 24 / 1.25f},  // 20 x 1.2 + 0.5 = 24.5, truncated
      {1.0, 12.5f, 12, 12.0f, 14.0f},        // 12.5 rounds to the even 12
      {1.0, 13.5f, 14, 14.0f, 17.0f},
      {0.75, 20.0f, 15, 20.0f, 18 / 0.75f},
  };
  const double saved = CanvasScale;
  for (const Case& c : cases) {
    CanvasScale = c.scale;
    font_metrics_t metrics;
    metrics.set_size(c.size);
    EXPECT_EQ(metrics.pixel_size, c.pixels) << c.scale << " " << c.size;
    EXPECT_FLOAT_EQ(metrics.size, c.size_back) << c.scale << " " << c.size;
    EXPECT_FLOAT_EQ(metrics.line_pitch, c.pitch) << c.scale << " " << c.size;
  }
  CanvasScale = saved;
}

TEST(DialogText, ColourTagsNameRedGreenAndBlue) {
  EXPECT_EQ(colour_tag(0x80ff1020), "[ff1020]");
  EXPECT_EQ(colour_tag(0xff000000), "[000000]");
}

// "abc" in a cell of 21 is 31.5 pixels, measured as 31; the line is 12 high.
TEST(DialogText, OffsetsFollowTheAlignment) {
  const modes_test::measuring_font_t font(21);
  struct Case {
    text_alignment_t alignment;
    const char* text;
    int32_t dx, dy;
  };
  const Case cases[] = {
      {{1, 1}, "abc", -31, -12},  // right and bottom edges
      {{0, 0}, "abc", -15, -6},   // an odd width centred moves by -(31 - 1) / 2
      {{-1, -1}, "abc", 0, 0},    // no offset at all
      {{-1, 1}, "abc", 0, -12},  {{-3, 0}, "abc", 0, -6}, {{1, 1}, "", 0, 0},
  };
  for (const Case& c : cases) {
    const text_offset_t offset = measure_text_offset(c.text, font, c.alignment);
    EXPECT_EQ(offset.dx, c.dx) << c.alignment.horizontal << "," << c.alignment.vertical;
    EXPECT_EQ(offset.dy, c.dy) << c.alignment.horizontal << "," << c.alignment.vertical;
  }
}

TEST(DialogText, AlignedEntriesAreBlackAndEmptyTextsAddNothing) {
  const auto font = std::make_shared<modes_test::measuring_font_t>(21);
  text_entries_t entries;
  add_aligned_text(font, {1, 0}, entries, {100, 50}, "abc");
  add_aligned_text(font, {1, 0}, entries, {100, 50}, "");
  ASSERT_EQ(entries.size(), 1u);
  EXPECT_EQ(entries[0].x, 69);
  EXPECT_EQ(entries[0].y, 44);
  EXPECT_EQ(entries[0].colour, kOpaqueBlack);
  EXPECT_FALSE(has_outline(entries[0].outline));
}

TEST(TextLabel, KeepsItsAlignmentToTheBasePosition) {
  const auto font = std::make_shared<modes_test::measuring_font_t>(21);
  text_label_t label(font, {200, 100});
  label.set_text("abc");
  EXPECT_EQ(label.drawn_x, 169);  // right and bottom edges when made
  EXPECT_EQ(label.drawn_y, 88);

  label.horizontal = 0;
  label.set_text("abc");  // the same text changes nothing
  EXPECT_EQ(label.drawn_x, 169);
  label.set_text("abcd");  // 42 pixels, centred
  EXPECT_EQ(label.drawn_x, 179);

  label.horizontal = label.vertical = -1;
  label.set_text("x");
  EXPECT_EQ(label.drawn_x, 200);
  EXPECT_EQ(label.drawn_y, 100);

  text_label_t without_font(nullptr, {5, 6});
  without_font.set_text("abc");
  EXPECT_EQ(without_font.text, "abc");
  EXPECT_EQ(without_font.drawn_x, 5);
  EXPECT_EQ(without_font.drawn_y, 6);
}

}  // namespace
