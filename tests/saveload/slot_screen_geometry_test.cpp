// The slot screen's layout at the reference screen, at 1280 x 720, and under a letterbox.
#include "saveload/slot_screen_geometry.h"

#include <gtest/gtest.h>

namespace {

constexpr size_t kLoadNameLength = 6;  // "ロード"

TEST(SlotScreenGeometry, ReferenceScreen) {
  const auto g = make_slot_screen_geometry(1.0, RECT{0, 0, 1024, 576}, 1024, 11, kLoadNameLength);
  EXPECT_EQ(g.page_label_gap, 60);
  EXPECT_EQ(g.tab_bar_height, 24);
  EXPECT_EQ(g.cell_width, 360);
  EXPECT_EQ(g.cell_height, 88);
  EXPECT_EQ(g.grid_width, 720);
  EXPECT_EQ(g.grid_height, 440);
  EXPECT_EQ(g.tab_bar_width, 660);
  EXPECT_EQ(g.tab_width, 60);
  EXPECT_EQ(g.frame_width, 720);
  EXPECT_EQ(g.frame_height, 464);
  EXPECT_EQ(g.frame_x, 204);
  EXPECT_EQ(g.frame_y, 68);
  EXPECT_EQ(g.tab_bar_x, 264);
  EXPECT_EQ(g.tab_bar_y, 64);
  EXPECT_EQ(g.grid_x, 204);
  EXPECT_EQ(g.grid_y, 92);
  EXPECT_EQ(g.title_x, 102);
  EXPECT_EQ(g.title_y, 16);
  EXPECT_EQ(g.mode_tabs_x, 76);
  EXPECT_EQ(g.title_gap, 32);
  EXPECT_EQ(g.command_bar_x, 84);
  EXPECT_EQ(g.command_bar_y, 460);
  EXPECT_EQ(g.bin_x, 940);
  EXPECT_EQ(g.bin_y, 532);
  EXPECT_EQ(g.thumbnail_width, 133);
  EXPECT_EQ(g.thumbnail_height, 75);
  EXPECT_FLOAT_EQ(g.margin, 6.5f);
  EXPECT_FLOAT_EQ(g.thumbnail_x, 220.5f);
  EXPECT_FLOAT_EQ(g.thumbnail_y, 6.5f);
  EXPECT_FLOAT_EQ(g.tag_x, 6.5f);
  EXPECT_FLOAT_EQ(g.tag_y, 81.5f);
  EXPECT_FLOAT_EQ(g.caption_centre_x, 563.2f);
  EXPECT_EQ(g.caption_top, 12);
  EXPECT_EQ(g.thumbnail_text_width, 202);
  EXPECT_EQ(g.number_font, 15);
  EXPECT_EQ(g.label_font, 12);
  EXPECT_EQ(g.caption_font, 20);
  EXPECT_EQ(g.tab_font, 16);
  EXPECT_EQ(make_slot_screen_geometry(1.0, RECT{0, 0, 1024, 576}, 1024, 10, 6).tab_width, 66);
}

TEST(SlotScreenGeometry, At1280x720EverythingGrowsByAQuarterRoundedHalfUp) {
  for (const uint32_t pages : {10u, 11u}) {
    const auto g = make_slot_screen_geometry(1.25, RECT{0, 0, 1280, 720}, 1280, pages, 6);
    EXPECT_EQ(g.cell_width, 450);
    EXPECT_EQ(g.cell_height, 110);
    EXPECT_EQ(g.tab_bar_height, 30);
    EXPECT_EQ(g.frame_width, 900);
    EXPECT_EQ(g.frame_height, 580);
    EXPECT_EQ(g.frame_x, 255);
    EXPECT_EQ(g.frame_y, 85);
    EXPECT_EQ(g.tab_width, pages == 10 ? 82 : 75);
    EXPECT_EQ(g.caption_centre_x, 704);
  }
}

TEST(SlotScreenGeometry, TheCaptionCentresOnTheScreenNotTheLetterboxedCanvas) {
  // A wide screen: the canvas is 1024 wide and sits 128 pixels in.
  const auto g = make_slot_screen_geometry(1.0, RECT{128, 0, 1152, 576}, 1280, 11, 6);
  EXPECT_EQ(g.frame_x, 204 + 128);
  EXPECT_EQ(g.title_x, 128 + 102);
  EXPECT_FLOAT_EQ(g.caption_centre_x, 704.0f);
}

}  // namespace
