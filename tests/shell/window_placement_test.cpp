// Where the windowed main window goes from its stored position: on the display it overlaps most,
// clamped to it as creation and the style's placement each do, and back onto the primary display
// when it lies off every one.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "shell/window/main_window.h"

namespace {

TEST(WindowPlacementTest, KeepsTheWindowOnItsDisplayAndBringsItBackFromNowhere) {
  const std::vector<RECT> one{{0, 0, 1280, 800}};
  const std::vector<RECT> two{{0, 0, 1280, 800}, {1280, 0, 3200, 1080}};
  const std::vector<RECT> primaryRight{{1920, 0, 3200, 800}, {0, 0, 1920, 1080}};
  struct Case {
    const char* name;
    const std::vector<RECT>* displays;
    POINT stored;
    WindowPlacement placement;
    POINT expected;
  };
  const Case cases[] = {
      {"inside", &one, {100, 50}, WindowPlacement::kCreation, {100, 50}},
      {"above and left", &one, {-30, -5}, WindowPlacement::kCreation, {0, 0}},
      {"style: an offset below 1 is the edge", &one, {-30, 0}, WindowPlacement::kStyle, {0, 0}},
      {"past the right and bottom", &one, {1000, 700}, WindowPlacement::kCreation, {250, 200}},
      {"on the second display", &two, {1500, 100}, WindowPlacement::kCreation, {1500, 100}},
      {"mostly on the second display", &two, {1200, 100}, WindowPlacement::kStyle, {1280, 100}},
      {"past the second display", &two, {3000, 100}, WindowPlacement::kCreation, {2170, 100}},
      {"off every display", &two, {5000, 4000}, WindowPlacement::kCreation, {250, 200}},
      {"above every display", &two, {100, -2000}, WindowPlacement::kStyle, {100, 0}},
      {"off every display, primary on the right",
       &primaryRight,
       {-4000, 100},
       WindowPlacement::kCreation,
       {1920, 100}},
  };
  constexpr int kWidth = 1030, kHeight = 600;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const POINT place = PlaceOnDisplays(c.stored, kWidth, kHeight, *c.displays, c.placement);
    EXPECT_EQ(place.x, c.expected.x);
    EXPECT_EQ(place.y, c.expected.y);
  }
}

}  // namespace
