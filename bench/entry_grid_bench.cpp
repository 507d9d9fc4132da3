// The entry grid's build over a walk mesh of 20,000 triangles on a field of 200 x 200 cells, the
// triangles found through the walk mesh's cell hash, against the same cell tests scanning every
// triangle. The scan is timed over one row of cells; both are compared per cell. Goal: the hashed
// build at least 20 times faster.
#include <cstdio>
#include <memory>
#include <string>

#include "battle/field/cell_samples.h"
#include "battle/field/enter.h"
#include "bench/best_ratio.h"
#include "core/log.h"

namespace {

using namespace orvane::field;

constexpr int kCells = 200;
constexpr float kCellSize = 2.5f;
constexpr int kQuads = 100;  // a side; two triangles each
constexpr float kQuadSize = kCells * kCellSize / kQuads;

// A text model file of one mesh: kQuads x kQuads squares over the field, each two triangles.
std::string FieldMesh() {
  std::string text =
      "xof 0303txt 0032\n"
      "template Vector { <3D82AB5E-62DA-11cf-AB39-0020AF71E433> FLOAT x; FLOAT y; FLOAT z; }\n"
      "template MeshFace { <3D82AB5F-62DA-11cf-AB39-0020AF71E433> DWORD n; array DWORD i[n]; }\n"
      "template Mesh { <3D82AB44-62DA-11cf-AB39-0020AF71E433> DWORD nv; array Vector v[nv];\n"
      " DWORD nf; array MeshFace f[nf]; [...] }\n";
  const int side = kQuads + 1;
  text += "Mesh {\n" + std::to_string(side * side) + ";\n";
  for (int z = 0; z < side; ++z) {
    for (int x = 0; x < side; ++x) {
      text += std::to_string(x * kQuadSize) + ";0;" + std::to_string(z * kQuadSize) + ";";
      text += (x == side - 1 && z == side - 1) ? ";\n" : ",\n";
    }
  }
  text += std::to_string(2 * kQuads * kQuads) + ";\n";
  for (int z = 0; z < kQuads; ++z) {
    for (int x = 0; x < kQuads; ++x) {
      const int a = z * side + x, b = a + 1, c = a + side + 1, d = a + side;
      text += "3;" + std::to_string(a) + "," + std::to_string(d) + "," + std::to_string(c) + ";,\n";
      text += "3;" + std::to_string(a) + "," + std::to_string(c) + "," + std::to_string(b) + ";";
      text += (x == kQuads - 1 && z == kQuads - 1) ? ";\n" : ",\n";
    }
  }
  return text + "}\n";
}

// The cell tests of the build, every point checked against every triangle.
int ScanRow(const walk_mesh& mesh, const field_grid& g, int32_t row) {
  int open = 0;
  for (int32_t x = 0; x < g.width; ++x) {
    int found = 0;
    for (const cell_sample_t& s : cell_samples) {
      const float px = g.origin_x + (static_cast<float>(x) + s.x) * g.cell_x;
      const float pz = g.origin_z + (static_cast<float>(row) + s.z) * g.cell_z;
      for (const triangle_t& t : mesh.triangles) {
        if (point_in_triangle(t, mesh.positions, px, pz)) {
          ++found;
          break;
        }
      }
      if (found == cell_samples_to_open) break;
    }
    open += found == cell_samples_to_open;
  }
  return open;
}

}  // namespace

int main() {
  LogEnabled = 0;
  const std::string file = FieldMesh();
  collision_t walk_mesh;
  walk_mesh.load_image("mesh\\map\\bench\\benchway.x",
                       reinterpret_cast<const unsigned char*>(file.data()),
                       static_cast<uint32_t>(file.size()), orvane::j2b::value_t());
  auto geometry =
      std::make_shared<field_grid>(field_grid{kCells, kCells, kCellSize, kCellSize, 0, 0});
  int built = 0, scanned = 0;
  const best_times_t best = BestTimes(
      [&] {
        enter_t grid(geometry, nullptr);
        built = grid.build(&walk_mesh, orvane::j2b::value_t());
        return static_cast<size_t>(built);
      },
      [&] {
        scanned = ScanRow(*walk_mesh.mesh(), *geometry, kCells / 2);
        return static_cast<size_t>(scanned);
      },
      5);
  const double hashed_per_cell = best.a / (kCells * kCells);
  const double scanned_per_cell = best.b / kCells;
  std::printf("triangles %zu, open cells %d (the scanned row: %d)\n",
              walk_mesh.mesh()->triangles.size(), built, scanned);
  std::printf("hashed build %.3f ms (%.3f us a cell), scan %.3f ms a row (%.3f us a cell)\n",
              best.a * 1e3, hashed_per_cell * 1e6, best.b * 1e3, scanned_per_cell * 1e6);
  std::printf("ratio %.1f (goal: at least 20)\n", scanned_per_cell / hashed_per_cell);
  return scanned_per_cell / hashed_per_cell >= 20 ? 0 : 1;
}
