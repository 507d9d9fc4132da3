// Fuzzes the walk-mesh reader: any model-file bytes (text, binary or compressed) read to a walk mesh
// or fail with the "collision ..." error; every triangle names vertices of the mesh, its points and
// box are finite, and every point query over the box answers within the triangles.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <stdexcept>

#include "battle/field/collision.h"
#include "core/log.h"
#include "tests/fuzz/finite.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  LogEnabled = 0;
  orvane::field::collision_t walk_mesh;
  try {
    walk_mesh.load_image("mesh\\map\\fuzz\\fuzzway.x", data, static_cast<uint32_t>(size),
                         orvane::j2b::value_t());
  } catch (const std::domain_error&) {
    return 0;
  }
  const orvane::field::walk_mesh& mesh = *walk_mesh.mesh();
  for (const orvane::field::triangle_t& t : mesh.triangles) {
    if (t.a >= mesh.positions.size() || t.b >= mesh.positions.size() ||
        t.c >= mesh.positions.size())
      std::abort();
  }
  for (const auto& point : mesh.positions)
    for (const float coordinate : point) fuzz::require_finite(coordinate, "walk mesh point");
  fuzz::require_finite(walk_mesh.box_min, "walk mesh box");
  fuzz::require_finite(walk_mesh.box_max, "walk mesh box");
  const D3DXVECTOR3 middle = (walk_mesh.box_min + walk_mesh.box_max) * 0.5f;
  for (const D3DXVECTOR3& point : {walk_mesh.box_min, middle, walk_mesh.box_max}) {
    const int found = walk_mesh.find_triangle(point);
    if (found < -1 || found >= static_cast<int>(mesh.triangles.size())) std::abort();
  }
  return 0;
}
