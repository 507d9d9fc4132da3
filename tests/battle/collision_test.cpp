// The walk mesh: fans, offsets, the checksum line, nested meshes and their vertex base, the hash's
// point queries on edges and vertices, the box, the two file forms, and every failure text.
#include "battle/field/collision.h"

#include <gtest/gtest.h>

#include <cfloat>
#include <cmath>
#include <string>
#include <vector>

#include "battle/errors.h"
#include "core/crc32.h"
#include "tests/battle/field_test_support.h"
#include "tests/battle/side_documents.h"

namespace {

using battle_test::Numbers;
using battle_test::way_mesh_t;
using orvane::field::collision_t;
using orvane::j2b::value_t;

// Load errors quote this path whole, while the log warnings end with its last part only,
// testway.x.
constexpr const char* kWayPath = "mesh\\map\\test\\testway.x";

// A square 0..4 on x and z, as one quad.
const way_mesh_t kQuad{{{0, 0, 0}, {4, 0, 0}, {4, 0, 4}, {0, 0, 4}}, {{0, 1, 2, 3}}};

value_t Number(double n) {
  value_t value;
  value.set_number(n);
  return value;
}

// Each test writes its own mesh file and loads it back through the real reader, so what is checked
// covers parsing, triangle building and the hash together.
class CollisionTest : public battle_test::LoggedTest {
 protected:
  // The bytes replace whatever an earlier call left at the path. The default side value carries
  // neither an offset nor a checksum, and exceptions pass through to the caller.
  collision_t Load(const std::string& bytes, const value_t& side = {}) {
    battle_test::WriteGameFile(kWayPath, bytes);
    collision_t collision;
    collision.load(kWayPath, side);
    return collision;
  }
  // The text of the exception the load throws, or "" when it throws none.
  std::string Failure(const std::string& bytes) {
    return battle_test::DomainErrorText([&] { Load(bytes); });
  }
};

// Triangles keep their stored order, so a comparison also checks the order in which faces were
// split.
std::vector<std::array<uint32_t, 3>> Corners(const collision_t& collision) {
  std::vector<std::array<uint32_t, 3>> corners;
  for (const auto& t : collision.mesh()->triangles) corners.push_back({t.a, t.b, t.c});
  return corners;
}

TEST_F(CollisionTest, AFaceOfFourIndicesIsAFanOfTwoTriangles) {
  const collision_t collision = Load(battle_test::WayText({kQuad}));
  // The fan turns around the face's first corner: 0, 1, 2, 3 gives (0, 1, 2) and (0, 2, 3), so n
  // corners give n - 2 triangles.
  EXPECT_EQ(Corners(collision), (std::vector<std::array<uint32_t, 3>>{{0, 1, 2}, {0, 2, 3}}));
  const auto& first = collision.mesh()->triangles[0];
  // Edges are x and z differences, end minus start, with y left out. For ca that is a - c = (0 -
  // 4, 0 - 4), and its length is the root of 16 + 16.
  EXPECT_EQ(first.edge_ab, (std::array<float, 2>{4, 0}));
  EXPECT_EQ(first.edge_bc, (std::array<float, 2>{0, 4}));
  EXPECT_EQ(first.edge_ca, (std::array<float, 2>{-4, -4}));
  EXPECT_FLOAT_EQ(first.lengths[2], std::sqrt(32.0f));
  EXPECT_EQ(collision.box_min, (D3DXVECTOR3{0, 0, 0}));
  EXPECT_EQ(collision.box_max, (D3DXVECTOR3{4, 0, 4}));
  EXPECT_TRUE(LogLines().empty()) << log_;
}

TEST_F(CollisionTest, PointQueriesOnFacesEdgesAndVertices) {
  const collision_t collision = Load(battle_test::WayText({kQuad}));
  struct Case {
    float x, z;
    int triangle;
  };
  // The diagonal from (0, 0) to (4, 4) splits the quad: triangle 0 holds the points with x above
  // z, triangle 1 those with z above x. A result of -1 means no triangle was found.
  const Case cases[] = {
      {3.0f, 1.0f, 0},    // below the diagonal
      {1.0f, 3.0f, 1},    // above it
      {2.0f, 2.0f, 0},    // on the shared edge: the triangle hashed first
      {4.0f, 2.0f, 0},    // on an outer edge
      {0.0f, 0.0f, -1},   // on the vertex both share: inside neither
      {5.0f, 2.0f, -1},   // off the mesh, in a hashed cell
      {-9.0f, 9.0f, -1},  // in a cell without entries
  };
  for (const Case& c : cases) {
    EXPECT_EQ(collision.find_triangle({c.x, 0, c.z}), c.triangle) << c.x << ", " << c.z;
  }
}

TEST_F(CollisionTest, TheBoxKeepsTrueMaximaAndAFileWithoutMeshesHasTheZeroBox) {
  // Every coordinate is negative, so a maximum that started from zero would never come down to
  // (-1, -1, -3).
  const way_mesh_t below{{{-6, -1, -8}, {-1, -1, -8}, {-1, -1, -3}}, {{0, 1, 2}}};
  const collision_t low = Load(battle_test::WayText({below}));
  EXPECT_EQ(low.box_min, (D3DXVECTOR3{-6, -1, -8}));
  EXPECT_EQ(low.box_max, (D3DXVECTOR3{-1, -1, -3}));

  const collision_t empty = Load(battle_test::WayText({}));
  EXPECT_EQ(empty.box_min, (D3DXVECTOR3{0, 0, 0}));
  EXPECT_EQ(empty.box_max, (D3DXVECTOR3{0, 0, 0}));
}

TEST_F(CollisionTest, OffsetsOfTwoOrThreeNumbersMoveEveryVertex) {
  struct Case {
    std::vector<double> offset;
    std::array<float, 3> first;
  };
  // Two numbers move x and z, three move x, y and z, and a list of one or four moves nothing.
  // Vertex 0 lies at the origin, so its loaded position is the offset itself.
  const Case cases[] = {
      {{10, 20}, {10, 0, 20}},
      {{1, 2, 3}, {1, 2, 3}},
      {{1, 2, 3, 4}, {0, 0, 0}},
      {{5}, {0, 0, 0}},
  };
  for (const Case& c : cases) {
    const collision_t moved =
        Load(battle_test::WayText({kQuad}), battle_test::Document({{"offset", Numbers(c.offset)}}));
    EXPECT_EQ(moved.mesh()->positions[0], c.first) << c.offset.size() << " entries";
  }
  value_t mixed = Numbers({10, 20});
  (*mixed.get_array())[0].set_string("x");  // not a number: that component stays 0
  // Vertex 1 starts at (4, 0, 0): x stays 4 because its entry is no number, while the second entry
  // still adds 20 to z.
  EXPECT_EQ(Load(battle_test::WayText({kQuad}), battle_test::Document({{"offset", mixed}}))
                .mesh()
                ->positions[1],
            (std::array<float, 3>{4, 0, 20}));
}

TEST_F(CollisionTest, AWrongChecksumIsOneWarningAndTheMeshIsStillRead) {
  const std::string bytes = battle_test::WayText({kQuad});
  // The side document holds the complement of what Crc32 returns; with this value the load stays
  // silent.
  const uint32_t crc = ~Crc32(bytes.data(), bytes.size());
  Load(bytes, battle_test::Document({{"crc", Number(crc)}}));
  EXPECT_TRUE(LogLines().empty()) << log_;

  // The fraction is cut off, not rounded: 12345.9 appears as 12345 in the warning, followed by the
  // checksum computed from the file.
  const collision_t read = Load(bytes, battle_test::Document({{"crc", Number(12345.9)}}));
  EXPECT_EQ(LogLines(), "warning: way file different crc error. (12345," + std::to_string(crc) +
                            ") testway.x\r\n");
  EXPECT_EQ(read.mesh()->triangles.size(), 2u);
}

TEST_F(CollisionTest, ASecondMeshCountsFromItsOwnVerticesAndBothAreFound) {
  const way_mesh_t second{{{10, 0, 0}, {14, 0, 0}, {14, 0, 4}}, {{0, 1, 2}}};
  const collision_t collision = Load(battle_test::WayText({kQuad, second}));
  // The second mesh's face names 0, 1, 2 of its own vertices; the quad's four vertices come first,
  // so they become 4, 5, 6.
  EXPECT_EQ(Corners(collision).back(), (std::array<uint32_t, 3>{4, 5, 6}));
  // Triangle indices run on across meshes too: the quad takes 0 and 1, so the second mesh starts
  // at 2.
  EXPECT_EQ(collision.find_triangle({13, 0, 1}), 2);
  EXPECT_EQ(collision.find_triangle({1, 0, 3}), 1);
  EXPECT_EQ(collision.box_max.x, 14);
}

TEST_F(CollisionTest, TextAndBinaryFormsGiveTheSameTriangles) {
  // The first face has five corners and gives three triangles, the second has two and gives none.
  // With the quad's two that makes five.
  const way_mesh_t second{{{10, 0, 0}, {14, 0, 0}, {14, 0, 4}, {10, 0, 4}, {12, 0, 6}},
                          {{0, 1, 2, 3, 4}, {0, 1}}};
  const collision_t text = Load(battle_test::WayText({kQuad, second}));
  const collision_t binary = Load(battle_test::WayBinary({kQuad, second}));
  EXPECT_EQ(Corners(text), Corners(binary));
  EXPECT_EQ(text.mesh()->positions, binary.mesh()->positions);
  EXPECT_EQ(Corners(text).size(), 5u) << "a face of two indices gives no triangle";
}

TEST_F(CollisionTest, AFaceBeyondItsMeshIsDroppedWithOneWarning) {
  // Valid indices are 0 to 2. The first face names 3, one past the end, and the last names 7; each
  // is dropped whole, and the good face between them survives.
  const way_mesh_t bad{{{0, 0, 0}, {4, 0, 0}, {4, 0, 4}}, {{0, 1, 3}, {0, 1, 2}, {7, 1, 2}}};
  const collision_t collision = Load(battle_test::WayText({bad}));
  EXPECT_EQ(Corners(collision), (std::vector<std::array<uint32_t, 3>>{{0, 1, 2}}));
  EXPECT_EQ(LogLines(),
            "warning: way file face dropped. (2 of 3 faces name a vertex beyond 3) testway.x\r\n");
}

TEST_F(CollisionTest, MissingAndEmptyFilesAreLoadErrors) {
  // Other tests write to the same path, so a file left by one of them would hide the missing-file
  // case.
  std::filesystem::remove(platform::ToDiskPath(BuildPath(PathKey::kProgramFile, kWayPath)));
  collision_t collision;
  EXPECT_THROW(
      {
        try {
          // The inner catch checks the text and throws again, so that the outer macro can still
          // check the type.
          collision.load(kWayPath, value_t());
        } catch (const orvane::load_error& error) {
          EXPECT_STREQ(error.what(), "load error \"mesh\\map\\test\\testway.x\"");
          throw;
        }
      },
      orvane::load_error);
  battle_test::WriteGameFile(kWayPath, "");
  EXPECT_THROW(collision.load(kWayPath, value_t()), orvane::load_error);
}

TEST_F(CollisionTest, MalformedFilesFailWithTheCollisionText) {
  const std::string suffix = ". \"mesh\\map\\test\\testway.x\"";
  const float nan = std::nanf("");
  // The triangle is 20000 long but only 1 deep, so its length alone carries it past the cell
  // limit.
  const way_mesh_t huge{{{0, 0, 0}, {20000, 0, 0}, {0, 0, 1}}, {{0, 1, 2}}};
  std::string cut = battle_test::WayBinary({kQuad});
  // Only the end is cut away; the beginning is still that of a valid binary file.
  cut.resize(cut.size() - 30);
  struct Case {
    const char* what;
    std::string bytes;
    std::string text;
  };
  // Failures from opening the file carry a line break before the suffix, those from reading the
  // mesh do not. The last two cases declare a Mesh template of their own, so the file opens but
  // the reader runs out of data: one announces 1000 with nothing behind it, the other holds a
  // single number.
  const Case cases[] = {
      {"not a model file", "hello", "collision ID3DXFile::CreateEnumObject: Unspecified error\r\n"},
      {"no templates declared", "xof 0303txt 0032\nMesh { 0;; 0;; }\n",
       "collision ID3DXFile::CreateEnumObject: Unspecified error\r\n"},
      {"a cut mesh", cut, "collision ID3DXFile::CreateEnumObject: Unspecified error\r\n"},
      {"a vertex that is not a number",
       battle_test::WayBinary({{{{0, 0, 0}, {nan, 0, 0}, {0, 0, 1}}, {{0, 1, 2}}}}),
       "collision vertex not finite"},
      {"a triangle over 8000 cells", battle_test::WayText({huge}), "collision triangle too large"},
      // A file may lay the mesh out as it likes: counts beyond its data end the read.
      {"a count beyond the data",
       "xof 0303txt 0032\ntemplate Mesh { <3D82AB44-62DA-11cf-AB39-0020AF71E433> DWORD n; DWORD m; "
       "}\nMesh { 1000; 0; }\n",
       "collision xfile_data_loader_t: out of range"},
      {"a mesh cut short",
       "xof 0303txt 0032\ntemplate Mesh { <3D82AB44-62DA-11cf-AB39-0020AF71E433> DWORD n; }\n"
       "Mesh { 0; }\n",
       "collision xfile_data_loader_t: out of range"},
  };
  for (const Case& c : cases) EXPECT_EQ(Failure(c.bytes), c.text + suffix) << c.what;
}

}  // namespace
