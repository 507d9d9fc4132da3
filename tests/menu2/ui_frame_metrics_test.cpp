// The frame measures file: exactly 48 bytes of little-endian integers, anything else none; and the
// frame picture names made from a base name.
#include "menu2/ui_frame_metrics.h"

#include <gtest/gtest.h>

#include <vector>

#include "menu2/ui_frame_images.h"

namespace {

TEST(UiFrameMetrics, OnlyFortyEightBytesGiveMeasures) {
  std::vector<uint8_t> bytes(49, 0);
  bytes[0] = 0x08;   // horizontal margin 8
  bytes[44] = 0xFC;  // down-arrow y -4
  bytes[45] = bytes[46] = bytes[47] = 0xFF;
  EXPECT_FALSE(ParseUiFrameMetrics(bytes.data(), 47).has_value());
  EXPECT_FALSE(ParseUiFrameMetrics(bytes.data(), 49).has_value());
  const auto metrics = ParseUiFrameMetrics(bytes.data(), 48);
  ASSERT_TRUE(metrics.has_value());
  EXPECT_EQ(metrics->horizontalMargin, 8);
  EXPECT_EQ(metrics->downArrowY, -4);
}

TEST(UiFrameMetrics, FramePictureNamesTakeTheDigitBeforeTheExtension) {
  EXPECT_EQ(UiFrameImageName("Z:\\game\\bmp\\frame.png", 3), "Z:\\game\\bmp\\frame3.png");
  EXPECT_EQ(UiFrameImageName("Z:\\game.v2\\bmp\\frame", 0), "Z:\\game.v2\\bmp\\frame0");
}

}  // namespace
