// Bound shapes without a table: the diamonds and the empty shape, rings, the union of all
// directions, intersections, unions, combinations and dilations, containment and overlap, and the
// cache clear guarded by the count.
#include "battle/field/bound_shape.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

using orvane::point_t;
using namespace orvane::field;

// find_bound hands out shapes from process-wide caches, and clearing them works only while the
// reference count is 0. A test that raises the count must release as often, or the next SetUp
// clears nothing and old shapes carry over.
class BoundShapeTest : public ::testing::Test {
 protected:
  void SetUp() override { clear_bound_caches(); }
};

TEST_F(BoundShapeTest, IdsWithoutRowsAreDiamondsUpToNineElseEmpty) {
  const bound_shape_t* three = find_bound(3);
  // Id n is the diamond of radius n - 1, so 3 has radius 2: rows of 1 + 3 + 5 + 3 + 1 = 13 cells,
  // in a box from -2 to 2.
  EXPECT_EQ(three->sets[0]->size(), 13u);
  EXPECT_EQ((std::vector<int32_t>{three->min_x, three->min_y, three->max_x, three->max_y}),
            (std::vector<int32_t>{-2, -2, 2, 2}));
  EXPECT_TRUE(three->same_for_all_directions);
  EXPECT_FALSE(three->empty || three->single || three->origin_only);
  EXPECT_EQ(find_bound(3), three) << "built once";

  const bound_shape_t* one = find_bound(1);
  EXPECT_EQ(*one->sets[5], (point_set_t{{0, 0}}));
  EXPECT_TRUE(one->single && one->origin_only && !one->empty);

  for (bound_id id : {0, 10, -7}) {
    const bound_shape_t* none = find_bound(id);
    EXPECT_TRUE(none->empty && none->same_for_all_directions && !none->single) << id;
    EXPECT_FALSE(bound_contains(none, {0, 0}, 0, {0, 0})) << id;
    EXPECT_EQ(none->sets[0], find_bound(0)->sets[7]) << "one shared empty set";
  }
}

TEST_F(BoundShapeTest, RingsOfOneCellAreItsFourOrEightNeighbours) {
  const bound_shape_t* one = find_bound(1);
  EXPECT_EQ(*find_ring_bound(one, 0)->sets[0], (point_set_t{{0, -1}, {-1, 0}, {1, 0}, {0, 1}}));
  EXPECT_EQ(find_ring_bound(one, 1)->sets[3]->size(), 8u);
  EXPECT_FALSE(bound_contains(find_ring_bound(one, 1), {5, 5}, 3, {5, 5}));
  EXPECT_EQ(find_ring_bound(one, 0), find_ring_bound(one, 0));
  EXPECT_EQ(find_ring_bound(one, 2), find_bound(0));
  // The ring of a diamond of radius 1 across edges is the diamond of radius 2 less its inside.
  EXPECT_EQ(find_ring_bound(find_bound(2), 0)->sets[0]->size(), 8u);
}

TEST_F(BoundShapeTest, IntersectionsAndUnionsRaiseTheCountAndCache) {
  const bound_shape_t* diamond = find_bound(4);
  // An empty shape sets no limit here: the result is the other shape, not the empty set that plain
  // set intersection would give.
  EXPECT_EQ(bound_intersection(find_bound(0), diamond), diamond);
  EXPECT_EQ(bound_intersection(diamond, find_bound(0)), diamond);
  // The five-cell diamond lacks the corners and the eight-cell ring lacks the middle, so the four
  // edge neighbours remain.
  const bound_shape_t* both = bound_intersection(find_bound(2), find_ring_bound(find_bound(1), 1));
  EXPECT_EQ(*both->sets[0], (point_set_t{{0, -1}, {-1, 0}, {1, 0}, {0, 1}}));
  EXPECT_EQ(bound_intersection(find_ring_bound(find_bound(1), 1), find_bound(2)), both);
  EXPECT_EQ(bound_all_directions(diamond), diamond) << "its eight sets are one";
  // Four intersections and one bound_all_directions make five: a call counts even when it returns
  // an argument or a cached shape. find_bound and find_ring_bound do not count.
  EXPECT_EQ(bound_reference_count(), 5);

  clear_bound_caches();
  EXPECT_EQ(find_bound(4), diamond) << "a holder keeps the caches";
  for (int i = 0; i < 5; ++i) release_bound_reference();
  clear_bound_caches();
  EXPECT_EQ(bound_reference_count(), 0);
}

TEST_F(BoundShapeTest, UnionsCombinationsAndDilationsLeaveNoHoles) {
  const bound_shape_t* one = find_bound(1);
  const bound_shape_t* edges = find_ring_bound(one, 0);
  EXPECT_EQ(*bound_union(one, edges)->sets[2], *find_bound(2)->sets[2]);
  EXPECT_EQ(bound_union(edges, one), bound_union(one, edges)) << "cached either way round";
  EXPECT_EQ(bound_union(find_bound(0), edges), edges);
  // A cross at every cell of a cross: the diamond of radius 2.
  EXPECT_EQ(*bound_combined(find_bound(2), find_bound(2))->sets[0], *find_bound(3)->sets[0]);
  // Unlike a union, where the empty shape gives back the other one, a combination with it is
  // empty, as there is no cell to place the second shape on.
  EXPECT_TRUE(bound_combined(find_bound(0), find_bound(2))->empty);
  // Growing a cell twice across edges gives the diamond of radius 2, middle included.
  const bound_shape_t* grown = find_dilated_bound(find_dilated_bound(one, 0), 0);
  EXPECT_EQ(*grown->sets[4], *find_bound(3)->sets[4]);
  EXPECT_EQ(find_dilated_bound(one, 1)->sets[0]->size(), 9u) << "the square with its middle";
  EXPECT_TRUE(find_dilated_bound(one, 5)->empty);
  // Four unions, two combinations and four dilations make ten; the calls with an empty result
  // count as well.
  EXPECT_EQ(bound_reference_count(), 10);
  for (int i = 0; i < 10; ++i) release_bound_reference();
}

TEST_F(BoundShapeTest, ContainmentAndOverlapOfPlacedShapes) {
  const bound_shape_t* one = find_bound(1);
  const bound_shape_t* two = find_bound(2);
  EXPECT_TRUE(bound_contains(one, {3, 4}, 0, {3, 4}));
  EXPECT_FALSE(bound_contains(one, {3, 4}, 0, {4, 4}));
  EXPECT_TRUE(bound_contains(two, {3, 4}, 6, {4, 4}));
  EXPECT_FALSE(bound_contains(two, {3, 4}, 6, {4, 5}));
  EXPECT_FALSE(bound_contains(two, {3, 4}, 6, {9, 4}));

  struct Case {
    point_t a;
    const bound_shape_t* shape_a;
    point_t b;
    const bound_shape_t* shape_b;
    bool overlap;
  };
  // Two diamonds overlap when |dx| + |dy| is at most the sum of their radii. Shapes two and two
  // have 1 + 1 = 2, enough for (2, 0) and (1, 1) but not for (2, 1), whose distance is 3. The
  // empty shape does not overlap even at the same cell.
  const Case cases[] = {
      {{0, 0}, one, {0, 0}, one, true},           {{0, 0}, one, {1, 0}, one, false},
      {{0, 0}, two, {2, 0}, one, false},          {{0, 0}, two, {1, 0}, one, true},
      {{0, 0}, two, {2, 0}, two, true},           {{0, 0}, two, {1, 1}, two, true},
      {{0, 0}, two, {2, 1}, two, false},          {{0, 0}, find_bound(0), {0, 0}, one, false},
      {{0, 0}, one, {3, 0}, find_bound(4), true},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(bounds_overlap(c.a, c.shape_a, 0, c.b, c.shape_b, 0), c.overlap)
        << c.b.x << "," << c.b.y;
    EXPECT_EQ(bounds_overlap(c.b, c.shape_b, 0, c.a, c.shape_a, 0), c.overlap) << "symmetric";
  }
}

}  // namespace
