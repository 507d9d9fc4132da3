// Bound shapes drawn in "btlBound": pictures, half widths, the second layer and its rotations,
// aliases asked before anything else, and dropped aliases.
#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "battle/field/bound_shape.h"
#include "gamedata/field_voice_records.h"
#include "tests/gamedata/table_files.h"

namespace {

using orvane::point_t;
using orvane::field::boundinf_t;
using namespace orvane::field;

boundinf_t Row(int32_t id, int32_t alias, const char* pattern = "") {
  boundinf_t row{id, alias, {}};
  // strncpy fills the rest of the pattern with zeros, but a text as long as the field would leave
  // no closing zero.
  std::strncpy(row.pattern, pattern, sizeof row.pattern);
  return row;
}
boundinf_t Line(const char* pattern) { return Row(boundinf_t::kPatternLine, 0, pattern); }

class BoundTableTest : public gamedata_test::TableFileHarness {
 protected:
  static void SetUpTestSuite() {
    // Order carries meaning: a line belongs to the shape row above it, and the kSecondLayer row
    // sends the lines after it to that shape's second layer.
    const std::vector<boundinf_t> rows = {
        Line("#"),  // before any shape: passed over
        Row(7, 3),
        Row(18, 7),
        Row(19, 40),
        Row(3, 0),
        Line("_#_"),
        Line("###"),
        Line("_#_"),
        Row(21, 0),
        Line("##"),
        Row(22, 0),
        Line("#"),
        Line("_"),
        Row(boundinf_t::kSecondLayer, 0),
        Line("__#"),
        Row(23, 0),
    };
    written_ = gamedata_test::Fld1Of(rows);
  }
  void SetUp() override {
    TableFileHarness::SetUp();
    WriteTable("btlBound", written_);
    // Cleared after the table is written, so that shapes cached earlier do not hide its rows.
    clear_bound_caches();
  }
  static inline std::string written_;
};

TEST_F(BoundTableTest, AnAliasAskedFirstIsTheSameObjectAsItsTarget) {
  // The alias is asked before its target was built. The drawn 3 also replaces the 13-cell diamond
  // that id 3 means without a row.
  const bound_shape_t* seven = find_bound(7);
  EXPECT_EQ(seven, find_bound(3));
  EXPECT_EQ(*seven->sets[0], (point_set_t{{0, -1}, {-1, 0}, {0, 0}, {1, 0}, {0, 1}}))
      << "a plus of five points";
  EXPECT_TRUE(find_bound(18)->empty) << "an alias of an alias is dropped";
  EXPECT_TRUE(find_bound(19)->empty) << "an alias of a missing shape is dropped";
}

TEST_F(BoundTableTest, PicturesGivePointsAroundTheirMiddle) {
  // Width 2 has half width 1, so columns 0 and 1 become x = -1 and 0.
  EXPECT_EQ(*find_bound(21)->sets[4], (point_set_t{{-1, 0}, {0, 0}})) << "half width 1";
  const bound_shape_t* none = find_bound(23);
  EXPECT_TRUE(none->empty) << "a shape without lines";
}

TEST_F(BoundTableTest, ASecondLayerGivesTheOddDirectionsAndBothLayersTurn) {
  const bound_shape_t* shape = find_bound(22);
  // Layer 0: "#" over "_", two rows and width 1: the point (0, 1). Layer 1: "__#": (1, 0).
  EXPECT_EQ(*shape->sets[0], (point_set_t{{0, 1}}));
  // Two directions on, (x, y) becomes (y, -x): (0, 1), (1, 0), (0, -1), (-1, 0). The odd
  // directions turn the second layer the same way, starting from (1, 0).
  EXPECT_EQ(*shape->sets[2], (point_set_t{{1, 0}}));
  EXPECT_EQ(*shape->sets[4], (point_set_t{{0, -1}}));
  EXPECT_EQ(*shape->sets[6], (point_set_t{{-1, 0}}));
  EXPECT_EQ(*shape->sets[1], (point_set_t{{1, 0}}));
  EXPECT_EQ(*shape->sets[3], (point_set_t{{0, -1}}));
  EXPECT_TRUE(shape->single && !shape->origin_only && !shape->same_for_all_directions);
  EXPECT_TRUE(bound_contains(shape, {5, 5}, 2, {6, 5}));
  EXPECT_EQ(*bound_all_directions(shape)->sets[0], (point_set_t{{0, -1}, {-1, 0}, {1, 0}, {0, 1}}));
  // bound_all_directions raised the count, which would keep the next SetUp from clearing the
  // caches.
  release_bound_reference();
}

}  // namespace
