// The world markers: target markers following the picked units, timed ground highlights and the
// bomb flashes' size and fade.
#include <gtest/gtest.h>

#include <cmath>

#include "battle/hud/bomb_points.h"
#include "battle/hud/ground_marks.h"
#include "battle/hud/target_markers.h"
#include "tests/battle/field_mode_fixture.h"
#include "tests/battle/hud_fixture.h"

namespace hud_test {
namespace {

using orvane::battle::bomb_points_t;
using orvane::battle::ground_marks_t;
using orvane::battle::target_markers_t;

// Checks three kinds of world marker by moving their clocks by hand and reading the state they
// keep, without drawing a frame. The tests feed in units, footprint cells or points, call
// advance() with chosen times, then compare phases, vertex counts, colours and corner positions.
// The target marker tests share two units and one marker set, which is made once the base world is
// up and dropped before that world goes down. The ground highlights need no world, only a grid and
// a shape.
class TargetMarkersTest : public HudWorld {
 protected:
  void SetUp() override {
    HudWorld::SetUp();
    // A skip or fatal failure in the base SetUp returns from that function alone, so this one has
    // to ask before it builds markers on a world that may be incomplete.
    if (IsSkipped() || HasFatalFailure()) return;
    markers = std::make_unique<target_markers_t>(Layout());
  }
  void TearDown() override {
    markers.reset();
    HudWorld::TearDown();
  }
  std::unique_ptr<target_markers_t> markers;
  std::shared_ptr<unit_t> a = ShownUnit(5, 5, 0, 0, 0, 0);
  std::shared_ptr<unit_t> b = ShownUnit(5, 5, 0, 0, 0, 0);
};

TEST_F(TargetMarkersTest, TheSamePicksKeepTheirMarkersAndPhases) {
  EXPECT_TRUE(markers->sync({a, b}));
  markers->advance(0.3);
  EXPECT_FALSE(markers->sync({a, b}));
  EXPECT_EQ(markers->markers[0].elapsed, 0.3);
  // The bob runs between -1 and 0: 0.3 s times 8 gives the angle 2.4, whose cosine is about -0.74,
  // so the bob is about -0.26.
  EXPECT_FLOAT_EQ(markers->markers[0].bob, std::fabs(std::cos(2.4f)) - 1);
  EXPECT_TRUE(markers->sync({b, a})) << "another order restarts every marker";
  EXPECT_EQ(markers->markers[0].elapsed, 0.0);
  EXPECT_TRUE(markers->sync({b}));
  EXPECT_TRUE(markers->sync({}));
  EXPECT_TRUE(markers->markers.empty());
}

// advance() does the dropping here. One unit goes because its HP is 0 although the fixture still
// holds it, the other because its last owner let go: a marker refers to its unit weakly and keeps
// nothing alive.
TEST_F(TargetMarkersTest, AFallenUnitLosesItsMarkerWithoutASync) {
  markers->sync({a, b});
  a->hp = 0;
  markers->advance(0.016);
  ASSERT_EQ(markers->markers.size(), 1u);
  EXPECT_EQ(markers->markers[0].unit.lock(), b);
  b.reset();
  markers->advance(0.016);
  EXPECT_TRUE(markers->markers.empty()) << "a unit that is gone";
}

// Two cells in every direction: the centre and the one to its right.
const orvane::field::bound_shape_t& two_cells() {
  // The shape stores pointers to this set, so the set must be static too and live as long as the
  // shape does.
  static const orvane::field::point_set_t cells{{0, 0}, {1, 0}};
  static const orvane::field::bound_shape_t shape = [] {
    orvane::field::bound_shape_t made;
    made.empty = false;
    made.max_x = 1;
    made.sets.fill(&cells);
    return made;
  }();
  return shape;
}

// Reads the top byte of an ARGB colour from the oldest mark's red layer; at least one mark must
// exist.
uint32_t red_alpha(const ground_marks_t& marks) {
  return marks.entries.front().coloured[0].colour >> 24;
}

// A cell costs four vertices and six indices, hence 8 and 12 for two cells. The expected alphas
// match 288 times the share of the fade left, cut to a whole number and capped at 255: 0.5 s of
// the last second gives 144, and 0.4 of a 0.5 s mark gives 230.
TEST(GroundMarks, AMarkFadesDuringItsLastSecondOrItsWholeTime) {
  const orvane::field::field_grid grid{10, 10, 2.5f, 2.5f, 0, 0};
  ground_marks_t marks;
  marks.add(grid, &two_cells(), 0, {3, 3}, false, 3.0);
  ASSERT_EQ(marks.entries.size(), 1u);
  EXPECT_EQ(marks.entries.front().pale.size(), 8u);
  EXPECT_EQ(marks.entries.front().indices.size(), 12u);
  EXPECT_EQ(marks.entries.front().pale[0].colour, 0xff606060u) << "grey 96";
  EXPECT_EQ(red_alpha(marks), 255u);
  marks.advance(1.9);
  EXPECT_EQ(red_alpha(marks), 255u) << "fully red for two seconds";
  marks.advance(0.6);  // 0.5 s left
  EXPECT_EQ(red_alpha(marks), 144u);
  marks.advance(0.51);
  EXPECT_TRUE(marks.entries.empty());

  marks.add(grid, &two_cells(), 0, {3, 3}, true, 0.5);
  EXPECT_EQ(marks.entries.front().pale.size(), 4u) << "the centre skipped";
  marks.advance(0.1);
  EXPECT_EQ(red_alpha(marks), 230u) << "a short mark fades from the start";
}

// Every ordered comparison with NaN is false, so a plain "time left <= 0" check would keep such a
// mark for good.
TEST(GroundMarks, AMarkWhoseTimeIsNotANumberGoesAtTheNextAdvance) {
  const orvane::field::field_grid grid{10, 10, 2.5f, 2.5f, 0, 0};
  ground_marks_t marks;
  marks.add(grid, &two_cells(), 0, {3, 3}, false, std::nan(""));
  marks.advance(1.0 / 60);
  EXPECT_TRUE(marks.entries.empty());
}

TEST(GroundMarks, AnEmptyShapeAddsNothing) {
  const orvane::field::field_grid grid{10, 10, 2.5f, 2.5f, 0, 0};
  ground_marks_t marks;
  const orvane::field::bound_shape_t empty;
  marks.add(grid, &empty, 0, {3, 3}, false, 3.0);
  marks.add(grid, nullptr, 0, {3, 3}, false, 3.0);
  EXPECT_TRUE(marks.entries.empty());
}

class BombPointsTest : public HudWorld {};

// An orthographic view of one pixel per world unit around the origin.
void look_flat(orvane::field::system_t& view) {
  view.captured_viewport = {0, 0, 1024, 576, 0.0f, 1.0f};
  D3DXMatrixOrthoLH(&view.captured_projection, 1024, 576, 0, 100);
  D3DXMatrixIdentity(&view.captured_view);
  D3DXMatrixIdentity(view.world.get());
}

// The size factor runs linearly from 0.8 to 1.5 over the flash's life while alpha falls from 255
// to 0. Half way through 0.9 s that makes 1.15 and 127; with one pixel to a unit the sides measure
// about 2.83, 4.07 and 5.30 pixels.
TEST_F(BombPointsTest, AFlashGrowsFromEightTenthsToOneAndAHalfOfFiveUnits) {
  field_test::test_field_mode_t view;
  look_flat(view);
  bomb_points_t flashes(1.0f);
  flashes.add(0.9, {0, 0, 10}, 0);
  ASSERT_EQ(flashes.flashes.size(), 1u);
  EXPECT_EQ(flashes.flashes[0].point.y, 2.0f) << "raised by 2 units";
  const float extent = 5 / std::sqrt(2.0f);  // along the diagonal toward the lower right
  orvane::quad_vertex_t corners[4];
  flashes.make_vertices(view, flashes.flashes[0], corners);
  EXPECT_NEAR(corners[1].x - corners[0].x, extent * 0.8f, 1e-3);
  EXPECT_NEAR(corners[3].y - corners[0].y, extent * 0.8f, 1e-3);
  EXPECT_EQ(corners[0].colour >> 24, 255u);
  flashes.advance(0.45);
  flashes.make_vertices(view, flashes.flashes[0], corners);
  EXPECT_NEAR(corners[1].x - corners[0].x, extent * 1.15f, 1e-3);
  EXPECT_EQ(corners[0].colour >> 24, 127u);
  // Set by hand to see the final size and alpha, because an advance() to the very end would remove
  // the flash.
  flashes.flashes[0].remaining = 1e-9;
  flashes.make_vertices(view, flashes.flashes[0], corners);
  EXPECT_NEAR(corners[1].x - corners[0].x, extent * 1.5f, 1e-3);
  EXPECT_EQ(corners[0].colour >> 24, 0u);
  flashes.advance(0.5);
  EXPECT_TRUE(flashes.flashes.empty());
  EXPECT_FALSE(flashes.active);
}

}  // namespace
}  // namespace hud_test
