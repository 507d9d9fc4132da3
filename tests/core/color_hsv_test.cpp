// The message-window colour's HSV and ARGB forms.
#include <gtest/gtest.h>

#include "core/color_hsv.h"

TEST(ColorHsvTest, HsvToArgb) {
  struct Case {
    HsvColor hsv;
    uint32_t argb;
  };
  const Case cases[] = {
      {{0, 0, 255, 150}, 0x96FFFFFF},  // the default colour
      {{120, 255, 255, 255}, 0xFF00FF00},
      {{240, 255, 255, 255}, 0xFF0000FF},
      {{0, 255, 255, 0}, 0x00FF0000},
      {{30, 255, 255, 255}, 0xFFFF7F00},  // t truncates: 7650 x 255 / 15300
      {{300, 128, 200, 16}, 0x10C863C8},  // sector 5: (v, p, q)
      {{359, 255, 255, 255}, 0xFFFF0004},
      {{0, 0, 77, 1}, 0x014D4D4D},  // grey: the value in every byte
      // Out of range (a file's record): clamped to the sliders' ranges, never a negative sector.
      {{-60, 255, 255, 255}, 0xFFFF0000},
      {{720, 300, 999, -5}, 0x00FF0004},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(HsvToArgb(c.hsv), c.argb)
        << c.hsv.hue << "," << c.hsv.saturation << "," << c.hsv.value;
  }
}

TEST(ColorHsvTest, ArgbToHsv) {
  struct Case {
    uint32_t argb;
    HsvColor hsv;
  };
  const Case cases[] = {
      {0xFF0000FF, {240, 255, 255, 255}}, {0x96FFFFFF, {0, 0, 255, 150}},
      {0x80FF0080, {330, 255, 255, 128}},  // red the maximum with a negative hue: plus 360
      {0x0000FF00, {120, 255, 255, 0}},   {0x12336699, {210, 170, 153, 0x12}},
      {0x00000000, {0, 0, 0, 0}},
  };
  for (const Case& c : cases) {
    const HsvColor hsv = ArgbToHsv(c.argb);
    EXPECT_EQ(hsv, c.hsv) << std::hex << c.argb << std::dec << " -> " << hsv.hue << ","
                          << hsv.saturation << "," << hsv.value << "," << hsv.alpha;
  }
}
