// The entry grid: cells opened by the walk mesh and the side document's lists, the border and the
// all-open fallback; occupants placed, moved and removed with their revision; cell and shape
// states by side; straight walks.
#include "battle/field/enter.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <vector>

#include "battle/field/bound_store.h"
#include "tests/battle/field_test_support.h"
#include "tests/battle/side_documents.h"

namespace {

using battle_test::Document;
using battle_test::Lists;
using orvane::point_t;
using orvane::j2b::value_t;
using namespace orvane::field;

using occupant_t = enter_t::object_t;

// Cells are 2.5 units wide and deep, and the one origin serves both axes, so cell n starts at
// origin + 2.5 * n.
std::shared_ptr<field_grid> Geometry(int32_t width, int32_t depth, float origin = 0) {
  auto g = std::make_shared<field_grid>();
  *g = {width, depth, 2.5f, 2.5f, origin, origin};
  return g;
}

// Cells are gathered row by row, x running fastest, and the expected lists in the cases must be
// written in that order.
std::vector<point_t> OpenCells(const enter_t& grid, const field_grid& g) {
  std::vector<point_t> open;
  for (int32_t y = 0; y < g.depth; ++y) {
    for (int32_t x = 0; x < g.width; ++x) {
      if (grid.is_open({x, y})) open.push_back({x, y});
    }
  }
  return open;
}

class EnterTest : public battle_test::LoggedTest {
 protected:
  void SetUp() override {
    LoggedTest::SetUp();
    // The bound caches outlive a single test, so they are cleared here to keep one test's shapes
    // out of another's reference counts.
    clear_bound_caches();
  }
};

TEST_F(EnterTest, WithoutWalkMeshOrEnterEveryInnerCellIsOpen) {
  const auto g = Geometry(10, 6);
  enter_t grid(g, nullptr);
  // build returns the number of open cells. One border cell on each side leaves 8 of 10 columns
  // and 4 of 6 rows. With neither a mesh nor an enter list nothing is open, which triggers the
  // fallback.
  EXPECT_EQ(grid.build(nullptr, Document({{"keepout", Lists({{2, 2}})}})), 8 * 4)
      << "the fallback opens the kept-out cell again";
  EXPECT_TRUE(grid.is_open({2, 2}));
  EXPECT_FALSE(grid.is_open({0, 3}) || grid.is_open({9, 3}) || grid.is_open({4, 5}));
}

TEST_F(EnterTest, SideDocumentListsOpenAndClose) {
  const auto g = Geometry(10, 10);
  struct Case {
    const char* what;
    value_t document;
    std::vector<point_t> open;  // empty: every inner cell
  };
  // Two numbers are a cell, a third is ignored, and four are two corners. The rectangle from (-5,
  // 7) to (2, 100) is cut to x 1 to 2 and y 7 to 8, giving four cells. An entry with NaN, an
  // infinity, a huge value or a single number is skipped without spoiling the ones after it.
  const Case cases[] = {
      {"one cell", Document({{"enter", Lists({{3, 4}})}}), {{3, 4}}},
      {"a cell of three entries", Document({{"enter", Lists({{3, 4, 9}})}}), {{3, 4}}},
      {"a rectangle clipped to the inner cells",
       Document({{"enter", Lists({{-5, 7, 2, 100}})}}),
       {{1, 7}, {2, 7}, {1, 8}, {2, 8}}},
      {"a reversed rectangle changes nothing", Document({{"enter", Lists({{5, 5, 2, 2}})}}), {}},
      {"keepout over everything",
       Document({{"enter", Lists({{3, 4}})}, {"keepout", Lists({{0, 0, 100, 100}})}}),
       {}},
      {"entries that are not numbers or too large are passed over",
       Document({{"enter", Lists({{NAN, 2}, {3, 2e30}, {1}, {4, 4, INFINITY, 5}, {6, 6}})}}),
       {{6, 6}}},
  };
  for (const Case& c : cases) {
    enter_t grid(g, nullptr);
    const int32_t count = grid.build(nullptr, c.document);
    // When the lists leave nothing open, whether through a reversed rectangle or a keepout over
    // everything, the fallback opens the whole inner area: 8 * 8 = 64.
    if (c.open.empty()) {
      EXPECT_EQ(count, 64) << c.what;
    } else {
      EXPECT_EQ(OpenCells(grid, *g), c.open) << c.what;
      EXPECT_EQ(count, static_cast<int32_t>(c.open.size())) << c.what;
    }
  }
  value_t not_lists = Document({{"enter", battle_test::Numbers({3, 4})}});
  enter_t grid(g, nullptr);
  EXPECT_EQ(grid.build(nullptr, not_lists), 64) << "a list of numbers holds no cell";
}

TEST_F(EnterTest, CellsOpenWhereTheWalkMeshCoversMostOfThem) {
  // The mesh covers x and z from 0 to 10 less a triangle's worth: cell (1, 1) starts at 0.
  battle_test::WriteGameFile(
      "mesh\\map\\grid\\gridway.x",
      battle_test::WayText({{{{0, 0, 0}, {10, 0, 0}, {10, 0, 10}, {0, 0, 10}}, {{0, 1, 2, 3}}}}));
  collision_t walk_mesh;
  walk_mesh.load("mesh\\map\\grid\\gridway.x", value_t());
  const auto g = Geometry(8, 8, -2.5f);
  enter_t grid(g, nullptr);
  // With the origin at -2.5 the mesh from 0 to 10 fills cells 1 to 4 on both axes, 16 in all, and
  // the keepout takes one away. Since the mesh opened cells, the fallback does not run and (2, 2)
  // stays closed, unlike in the case without a mesh.
  EXPECT_EQ(grid.build(&walk_mesh, Document({{"keepout", Lists({{2, 2}})}})), 15);
  EXPECT_TRUE(grid.is_open({1, 1}) && grid.is_open({4, 4}) && !grid.is_open({5, 4}));
  EXPECT_FALSE(grid.is_open({2, 2}));

  // Columns 0 and 1 are both border, so even the fallback finds no inner cell to open and the
  // count is 0.
  enter_t narrow(Geometry(2, 8), nullptr);
  EXPECT_EQ(narrow.build(nullptr, value_t()), 0) << "two cells wide: all border";
}

// The grid is built from nothing, so the fallback leaves cells 1 to 10 open on both axes and the
// outer ring closed.
class OccupancyTest : public EnterTest {
 protected:
  void SetUp() override {
    EnterTest::SetUp();
    grid_.build(nullptr, value_t());
  }
  // The caller must keep the returned pointer: the grid's cell entries are weak, and an occupant
  // that is let go expires in them.
  std::shared_ptr<occupant_t> Occupant(int32_t side) {
    auto occupant = std::make_shared<occupant_t>();
    occupant->side = side;
    return occupant;
  }
  std::shared_ptr<field_grid> geometry_ = Geometry(12, 12);
  // Members are initialised in the order they are declared, so geometry_ has to stand above the
  // grid that is built from it.
  enter_t grid_{geometry_, nullptr};
};

TEST_F(OccupancyTest, StatesBySide) {
  const auto a = Occupant(1), b = Occupant(1), enemy = Occupant(2);
  // A state of 2 means free for the asker, 1 means shared with its own side, and 0 means
  // unavailable, through an enemy, a closed cell or the edge of the grid.
  EXPECT_EQ(grid_.cell_state(0, a.get(), {5, 5}), 2);
  grid_.place(a.get(), 0, {5, 5});
  EXPECT_EQ(grid_.cell_state(0, a.get(), {5, 5}), 2) << "only itself";
  EXPECT_EQ(grid_.cell_state(0, nullptr, {5, 5}), 2);
  grid_.place(b.get(), 0, {5, 5});
  EXPECT_EQ(grid_.cell_state(0, a.get(), {5, 5}), 1);
  EXPECT_EQ(grid_.cell_state(0, b.get(), {5, 5}), 1);
  grid_.place(enemy.get(), 0, {5, 5});
  EXPECT_EQ(grid_.cell_state(0, a.get(), {5, 5}), 0);
  EXPECT_EQ(grid_.cell_state(1, a.get(), {5, 5}), 2) << "layers are apart";
  EXPECT_EQ(grid_.cell_state(0, a.get(), {0, 5}), 0) << "closed";
  EXPECT_EQ(grid_.cell_state(0, a.get(), {-1, 5}), 0) << "outside";
  // A shape is as good as its worst cell: placed at (5, 4) it reaches the enemy on (5, 5) and the
  // whole shape gets 0. A shape without points has no cell to fail, so it gets 2 even on the
  // closed corner.
  EXPECT_EQ(grid_.shape_state(find_bound(2), {5, 4}, a.get(), 0), 0);
  EXPECT_EQ(grid_.shape_state(find_bound(2), {7, 7}, a.get(), 0), 2);
  EXPECT_EQ(grid_.shape_state(find_bound(2), {1, 1}, a.get(), 0), 0) << "over the border";
  EXPECT_EQ(grid_.shape_state(find_bound(0), {0, 0}, a.get(), 0), 2) << "no points";
}

TEST_F(OccupancyTest, AFootprintMovingOneCellLeavesOneAndEntersOne) {
  bound_shape_t row = make_bound_shape({{{{-1, 0}, {0, 0}, {1, 0}}}});
  // Every set gets the same row of three cells, so the footprint does not depend on which set is
  // used.
  row.sets.fill(row.sets[0]);
  const auto unit = Occupant(1);
  unit->set_footprint(&row);
  grid_.place(unit.get(), 0, {4, 4});
  const uint32_t revision = grid_.revision();
  const auto* shared_cell = grid_.cell_layer({4, 4}, 0);
  const auto kept = shared_cell->front().lock();
  // The unit covered x 3 to 5 and now covers 4 to 6, so it leaves (3, 4) and enters (6, 4). Both
  // changes together raise the revision by one.
  grid_.place(unit.get(), 0, {5, 4});
  EXPECT_EQ(grid_.revision(), revision + 1);
  EXPECT_EQ(unit->occupied(0), (std::vector<point_t>{{4, 4}, {5, 4}, {6, 4}}));
  EXPECT_TRUE(grid_.cell_layer({3, 4}, 0)->empty());
  EXPECT_EQ(grid_.cell_layer({4, 4}, 0)->size(), 1u) << "the shared cells keep their entries";
  grid_.place(unit.get(), 0, {5, 4});
  EXPECT_EQ(grid_.revision(), revision + 1) << "no change, no new revision";

  // The footprint would cover x 10 to 12. Cell 12 lies outside the grid and is dropped, while 11
  // is a closed border cell and is still recorded, so placing does not check whether cells are
  // open.
  grid_.place(unit.get(), 0, {11, 4});
  EXPECT_EQ(unit->occupied(0), (std::vector<point_t>{{10, 4}, {11, 4}})) << "outside: not recorded";
  grid_.remove(unit.get());
  EXPECT_TRUE(unit->occupied(0).empty());
  EXPECT_TRUE(grid_.cell_layer({10, 4}, 0)->empty());
  grid_.remove(nullptr);
}

TEST_F(OccupancyTest, ExpiredEntriesGoWhenTheirCellChangesAndHoldersKeepTheCaches) {
  auto gone = Occupant(2);
  const auto stays = Occupant(1);
  grid_.place(gone.get(), 1, {3, 3});
  grid_.place(stays.get(), 1, {3, 3});
  // The caches are cleared while both occupants still hold footprints. Looking up shapes must
  // still work afterwards, and the reference count must still show the two holders.
  clear_bound_caches();
  EXPECT_EQ(find_ring_bound(find_bound(1), 0)->sets[0]->size(), 4u);
  EXPECT_EQ(bound_reference_count(), 2) << "two occupants hold footprints";
  gone.reset();
  // The dead enemy no longer blocks the cell with 0, but its entry still takes up a place, so the
  // answer is 1 and not the 2 of an occupant standing alone.
  EXPECT_EQ(grid_.cell_state(1, stays.get(), {3, 3}), 1) << "an expired entry counts as nothing";
  // Taking out the living occupant changes the cell, and the expired entry is swept out along with
  // it. That is why the layer ends up empty and not with one dead entry.
  grid_.remove_layer(stays.get(), 1);
  EXPECT_TRUE(grid_.cell_layer({3, 3}, 1)->empty());
}

TEST_F(OccupancyTest, WalkLinesStopBeforeClosedCellsOnceClear) {
  enter_t walls(Geometry(12, 12), nullptr);
  // Open: the row y = 5 from x = 1 to 10, less x = 8; (1, 5) is closed.
  walls.build(nullptr,
              Document({{"enter", Lists({{1, 5, 10, 5}})}, {"keepout", Lists({{8, 5}, {1, 5}})}}));
  const bound_shape_t* one = find_bound(1);
  // Closed cells stop a walk only after it has been on clear ground, so an occupant standing on a
  // closed cell can still get out.
  EXPECT_EQ(walls.walk_line({1, 5}, {6, 5}, one), (point_t{6, 5})) << "out of a closed cell";
  // The walk ends at the last clear cell before (8, 5). The open cells 9 and 10 behind it are not
  // reached.
  EXPECT_EQ(walls.walk_line({2, 5}, {10, 5}, one), (point_t{7, 5}));
  EXPECT_EQ(walls.walk_line({3, 5}, {3, 5}, one), (point_t{3, 5}));
}

// Far targets once walked every half cell to the target, remembering every cell: gigabytes and
// minutes, or for ever once the half steps no longer changed a float. The walk is bounded by the
// grid and its answer is what the whole walk would give.
TEST_F(OccupancyTest, WalkLinesToFarTargetsEndAtTheGrid) {
  enter_t walls(Geometry(12, 12), nullptr);
  walls.build(nullptr,
              Document({{"enter", Lists({{1, 5, 10, 5}})}, {"keepout", Lists({{8, 5}, {1, 5}})}}));
  const bound_shape_t* one = find_bound(1);
  struct Case {
    const char* name;
    point_t from, to, expected;
  };
  // A walk that is never clear returns its start and not its target, as does one that passes
  // beside the grid. The one from far off on row 5 crosses closed ground, becomes clear at x = 2
  // and reaches (5, 5).
  const Case cases[] = {
      {"clear, then the wall", {2, 5}, {2000000000, 5}, {7, 5}},
      {"never clear: the start", {1, 5}, {1, 30000000}, {1, 5}},
      {"never clear, at the limits", {1, 5}, {INT32_MIN + 1, INT32_MAX}, {1, 5}},
      {"blocked at once", {5, 5}, {5, -2147483647}, {5, 5}},
      {"from far off the grid", {-2147483647, 5}, {5, 5}, {5, 5}},
      {"beside the grid", {-3, 5}, {-3, 2000000000}, {-3, 5}},
      {"from a closed cell off the open row", {1, 5}, {1, 9}, {1, 5}},
  };
  for (const Case& c : cases) EXPECT_EQ(walls.walk_line(c.from, c.to, one), c.expected) << c.name;
}

}  // namespace
