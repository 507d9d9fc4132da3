// The developer display's geometry: the lines of a 3 x 2 grid, the walk mesh, the closed and the
// occupied cells of an entry grid, the units' footprints, and when each drawing rebuilds.
#include "modes/field_debug_draws.h"

#include <gtest/gtest.h>

#include <memory>
#include <ostream>
#include <vector>

#include "modes/footprint_debug_draw.h"
#include "modes/occupancy_debug_draw.h"

namespace orvane::system {

// Checks the vertex and index lists built for the field and footprint drawings against lists
// written out by hand. The free builders fill vectors that the caller owns, while the drawing
// objects run without a device, so a draw fills their own lists and renders nothing. A drawing
// rebuilds on a dirty flag or a moved revision, so the rebuild tests change the source data first,
// draw to see the old geometry kept, and only then set the flag or revision. This printer lets a
// failed comparison show coordinates and colour.
void PrintTo(const debug_draw_vertex_t& v, std::ostream* os) {
  *os << "(" << v.x << ", " << v.y << ", " << v.z << ", 0x" << std::hex << v.colour << std::dec
      << ")";
}

}  // namespace orvane::system

namespace {

using orvane::field::enter_grid;
using orvane::field::field_grid;
using orvane::system::debug_draw_indices;
using orvane::system::debug_draw_vertex_t;
using orvane::system::debug_draw_vertices;

// Cells of 2 along x and 3 along z, so that a swapped axis shows.
constexpr field_grid kGrid{3, 2, 2.0f, 3.0f, -5.0f, 10.0f};

// A 3 x 2 entry grid whose cells 1 and 3 are closed.
std::shared_ptr<enter_grid> MakeEnterGrid() {
  auto grid = std::make_shared<enter_grid>();
  grid->geometry = kGrid;
  grid->cells.resize(6);
  // Cells 1 and 3 keep the closed state that resize gave them; they lie in different rows, so a
  // wrong row step shows.
  for (size_t i : {0u, 2u, 4u, 5u}) grid->cells[i].open = true;
  return grid;
}

// Adds nothing to its base: a cell is marked because its lists hold an occupant, whatever that
// occupant is.
class occupant_t : public orvane::field::enter_occupant_t {};

TEST(FieldDebugDraws, GridOfThreeByTwoHasFourLinesAlongZAndThreeAlongX) {
  const D3DCOLOR b = orvane::field::grid_line_colour;
  // From (-5, 10) the grid runs to x = -5 + 3 * 2 = 1 and z = 10 + 2 * 3 = 16. Each pair of
  // vertices is one line, and the comparison fixes their order too: the lines along z first, then
  // those along x.
  const debug_draw_vertices expected{{-5, 0, 10, b}, {-5, 0, 16, b}, {-3, 0, 10, b}, {-3, 0, 16, b},
                                     {-1, 0, 10, b}, {-1, 0, 16, b}, {1, 0, 10, b},  {1, 0, 16, b},
                                     {-5, 0, 10, b}, {1, 0, 10, b},  {-5, 0, 13, b}, {1, 0, 13, b},
                                     {-5, 0, 16, b}, {1, 0, 16, b}};
  EXPECT_EQ(orvane::field::grid_lines(kGrid), expected);
  // Two vertices a line, with width + 1 lines one way and height + 1 the other: 2 * 4 + 2 * 3 =
  // 14.
  EXPECT_EQ(expected.size(), 2u * 3 + 2u * 2 + 4);
  EXPECT_EQ(b, 0xff0000ffu);
}

TEST(FieldDebugDraws, ClosedCellsGetAQuadEachInRowOrder) {
  debug_draw_vertices vertices;
  debug_draw_indices indices;
  orvane::field::closed_cells(*MakeEnterGrid(), vertices, indices);
  // D3DCOLOR keeps alpha in its top byte, so this is red at about half opacity.
  const D3DCOLOR r = 0x80ff0000;
  // Cell 1 is column 1 of row 0; cell 3 is column 0 of row 1.
  const debug_draw_vertices expected{{-3, 0, 10, r}, {-3, 0, 13, r}, {-1, 0, 13, r},
                                     {-1, 0, 10, r}, {-5, 0, 13, r}, {-5, 0, 16, r},
                                     {-3, 0, 16, r}, {-3, 0, 13, r}};
  EXPECT_EQ(vertices, expected);
  // Two triangles share each quad's diagonal. Both quads lie in one vertex list, so the second
  // one's indices are the first one's plus 4.
  EXPECT_EQ(indices, (debug_draw_indices{0, 1, 2, 2, 3, 0, 4, 5, 6, 6, 7, 4}));
}

TEST(FieldDebugDraws, EntryGridWithoutCellsOrWidthBuildsNothing) {
  // Each list starts with a stale element, so the test passes only if the builder empties its
  // outputs even when there is nothing to build.
  debug_draw_vertices vertices{{}};
  debug_draw_indices indices{1};
  orvane::field::closed_cells(enter_grid{kGrid, {}, 0}, vertices, indices);
  EXPECT_TRUE(vertices.empty() && indices.empty());

  // The cells are there this time, but a width of 0 cannot split a cell's index into column and
  // row, so both builders have to yield nothing.
  auto no_width = MakeEnterGrid();
  no_width->geometry.width = 0;
  orvane::field::closed_cells(*no_width, vertices, indices);
  orvane::field::occupied_cells(*no_width, vertices, indices);
  EXPECT_TRUE(vertices.empty() && indices.empty());
}

TEST(FieldDebugDraws, WalkMeshKeepsItsPositionsAndTheVertexNumbersOfEachTriangle) {
  orvane::field::walk_mesh mesh;
  mesh.positions = {{0, 1, 0}, {4, 1, 0}, {4, 2, 4}, {0, 2, 4}};
  mesh.triangles.resize(2);
  mesh.triangles[0] = {.a = 0, .b = 1, .c = 2};
  mesh.triangles[1] = {.a = 2, .b = 3, .c = 0, .lengths = {7, 7, 7}};  // edges are not read

  debug_draw_vertices vertices;
  debug_draw_indices indices;
  orvane::field::walk_mesh_triangles(mesh, vertices, indices);
  const D3DCOLOR g = 0x3000ff00;
  // The heights 1 and 2 come through unchanged, unlike the grid drawings, which lie at y = 0.
  EXPECT_EQ(vertices,
            (debug_draw_vertices{{0, 1, 0, g}, {4, 1, 0, g}, {4, 2, 4, g}, {0, 2, 4, g}}));
  // The triangles share corners 0 and 2, so four vertices serve six indices; no corner is repeated
  // per triangle.
  EXPECT_EQ(indices, (debug_draw_indices{0, 1, 2, 2, 3, 0}));

  mesh.triangles.clear();
  orvane::field::walk_mesh_triangles(mesh, vertices, indices);
  EXPECT_TRUE(vertices.empty() && indices.empty()) << "positions without faces";
}

TEST(FieldDebugDraws, DrawingsBuildOnTheirFirstDrawAndAgainOnlyWhenMarkedDirty) {
  auto grid = std::make_shared<field_grid>(kGrid);
  orvane::field::grid_debug_draw_t lines{grid};
  EXPECT_FALSE(lines.has_data());
  lines.draw();  // no device: built, not rendered
  EXPECT_TRUE(lines.has_data());
  EXPECT_EQ(lines.vertices().size(), 14u);

  // The drawing sees the caller's grid rather than a copy, but a changed width has no effect until
  // it is marked dirty.
  grid->width = 1;
  lines.draw();
  EXPECT_EQ(lines.vertices().size(), 14u) << "clean: the geometry stays";
  lines.mark_dirty();
  lines.draw();
  // With a width of 1 the count is 2 * 1 + 2 * 2 + 4 = 10.
  EXPECT_EQ(lines.vertices().size(), 10u);

  // This was the last owner: the drawing only observes the grid and does not keep it alive, so the
  // next rebuild finds none and empties the lists.
  grid.reset();
  lines.mark_dirty();
  lines.draw();
  EXPECT_FALSE(lines.has_data()) << "the field is gone";

  auto entry = MakeEnterGrid();
  orvane::field::enter_debug_draw_t cells{entry};
  cells.draw();
  EXPECT_TRUE(cells.has_data());
  EXPECT_EQ(cells.indices().size(), 12u);
  // With no closed cell left, the rebuild has no quads to make and the 12 earlier indices must go.
  for (auto& cell : entry->cells) cell.open = true;
  cells.mark_dirty();
  cells.draw();
  EXPECT_FALSE(cells.has_data()) << "vertices and indices are both needed";
}

TEST(FieldDebugDraws, OccupiedCellsMarkStandingThenReservedCells) {
  auto grid = MakeEnterGrid();
  auto unit = std::make_shared<occupant_t>();
  // List 0 holds the units standing in a cell and list 1 those that reserved it. Cell 4 is in
  // both, so it gets two markers in the same place.
  grid->cells[4].occupants[0].push_back(unit);
  grid->cells[1].occupants[1].push_back(unit);
  grid->cells[4].occupants[1].push_back(unit);

  debug_draw_vertices vertices;
  debug_draw_indices indices;
  orvane::field::occupied_cells(*grid, vertices, indices);
  const D3DCOLOR g = 0x8000ff00, c = 0x8000ffff;
  // Cell 4 is at (-3, 13), cell 1 at (-3, 10); markers are 2.5 square whatever the cell size.
  const debug_draw_vertices expected{
      {-3, 0, 15.5f, g}, {-0.5f, 0, 15.5f, g}, {-0.5f, 0, 13, g}, {-3, 0, 13, g},
      {-3, 0, 12.5f, c}, {-0.5f, 0, 12.5f, c}, {-0.5f, 0, 10, c}, {-3, 0, 10, c},
      {-3, 0, 15.5f, c}, {-0.5f, 0, 15.5f, c}, {-0.5f, 0, 13, c}, {-3, 0, 13, c}};
  EXPECT_EQ(vertices, expected);
  ASSERT_EQ(indices.size(), 18u);
  // The third marker's indices start at 2 * 6 = 12 and its vertices at 2 * 4 = 8.
  EXPECT_EQ(std::vector<uint32_t>(indices.begin() + 12, indices.end()),
            (std::vector<uint32_t>{8, 9, 10, 10, 11, 8}));
}

TEST(FieldDebugDraws, OccupancyRebuildsWhenTheRevisionMovesAndStopsWithTheField) {
  auto field = std::make_shared<field_grid>(kGrid);
  auto grid = MakeEnterGrid();
  auto unit = std::make_shared<occupant_t>();
  orvane::field::debug_draw_functor_t markers{field, grid};

  grid->cells[0].occupants[0].push_back(unit);
  markers();
  EXPECT_TRUE(markers.vertices().empty()) << "revision 0 is the one already built";

  grid->revision = 1;
  markers();
  EXPECT_EQ(markers.vertices().size(), 4u);

  // A rebuild would now give 8 vertices for two occupied cells, so 4 proves that cell changes
  // alone go unnoticed; whoever changes occupants has to move the revision as well.
  grid->cells[2].occupants[0].push_back(unit);
  markers();
  EXPECT_EQ(markers.vertices().size(), 4u) << "same revision, same markers";

  grid->revision = 2;
  // The entry grid lives on with a new revision, so only the missing field can be what holds back
  // the rebuild to 8 vertices.
  field.reset();
  markers();
  EXPECT_EQ(markers.vertices().size(), 4u) << "the field is gone: nothing is drawn or built";
}

TEST(FieldDebugDraws, FootprintsAreCentredQuadsRebuiltWhenDirty) {
  orvane::battle::footprint_record_t record;
  // The numbers are centre x, centre z, size along x, size along z and colour: {1, 2, 2, 4} covers
  // x from 0 to 2 and z from 0 to 4.
  record.footprints = {{1, 2, 2, 4, 0x80112233}, {0, 0, 1, 1, 0xff000000}};
  orvane::battle::draw_footprints(record);  // no device: built only
  // A new record starts dirty, and building clears the flag even when nothing can be rendered.
  EXPECT_FALSE(record.dirty);
  const D3DCOLOR k = 0x80112233;
  ASSERT_EQ(record.vertices.size(), 8u);
  EXPECT_EQ(debug_draw_vertices(record.vertices.begin(), record.vertices.begin() + 4),
            (debug_draw_vertices{{0, 0, 4, k}, {2, 0, 4, k}, {2, 0, 0, k}, {0, 0, 0, k}}));
  EXPECT_EQ(record.indices, (debug_draw_indices{0, 1, 2, 2, 3, 0, 4, 5, 6, 6, 7, 4}));

  record.footprints.clear();
  orvane::battle::draw_footprints(record);
  EXPECT_EQ(record.vertices.size(), 8u) << "clean: kept";
  record.dirty = true;
  orvane::battle::draw_footprints(record);
  EXPECT_TRUE(record.vertices.empty() && record.indices.empty());
}

}  // namespace
