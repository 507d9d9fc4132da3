// `orvane::field::collision_t`: a field's walk mesh read from its model file, its bounding box and a
// hash of its triangles by 2.5-unit ground cells, answering which triangle lies under a point.
#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "battle/field/grid_limits.h"
#include "core/value.h"
#include "modes/field_records.h"
#include "platform/d3dx/d3dx_math.h"
#include "platform/d3dx/xfile/x_file.h"

namespace orvane::field {

using vertex_t = std::array<float, 3>;

// The hash cell of a coordinate (x or z): the integer nearest to v / 2.5, halves going up, for
// |v| below 40957; further out the number wraps in 16 bits.
int32_t collision_cell(float v);
uint32_t collision_cell_key(int32_t cell_x, int32_t cell_z);

// Whether (x, z) lies inside the triangle seen from above, edges included, in single precision; a
// point on a vertex or a degenerate edge is outside.
bool point_in_triangle(const triangle_t& triangle, const std::vector<vertex_t>& vertices, float x,
                       float z);

class collision_t {
 public:
  // What a walk mesh may ask of the hash: a triangle spanning more cells on an axis than the largest
  // grid ends the read.
  static constexpr int32_t max_cell_span = kMostGridCells;
  // Nor may all triangles together list more entries than a few times the largest grid's cells.
  static constexpr int64_t max_hash_entries = int64_t{4} * kMostGridCells * kMostGridCells;

  // Told the bounding box once the meshes are read and before their triangles are hashed; throws
  // to refuse a mesh whose extent the caller cannot hold.
  using extent_check_t =
      std::function<void(const D3DXVECTOR3& box_min, const D3DXVECTOR3& box_max)>;

  // Reads the walk mesh at the game path, with the side document's "crc" and "offset". Throws
  // orvane::load_error when the file is missing or empty, std::domain_error on any other failure.
  void load(const char* path, const j2b::value_t& side_document,
            const extent_check_t& check_extent = {});
  // Reads the walk mesh from the bytes of the file at the path; throws std::domain_error.
  void load_image(const char* path, const unsigned char* bytes, uint32_t size,
                  const j2b::value_t& side_document, const extent_check_t& check_extent = {});

  // A triangle containing (point.x, point.z), or -1.
  int find_triangle(const D3DXVECTOR3& point) const;

  // Vertices and triangles, shared with the developer display.
  const std::shared_ptr<const walk_mesh>& mesh() const { return shared_mesh_; }

  D3DXVECTOR3 box_min;
  D3DXVECTOR3 box_max;

 private:
  void read_image(const char* path, const unsigned char* bytes, uint32_t size,
                  const j2b::value_t& side_document, const extent_check_t& check_extent);
  void read_objects(const platform::xfile::XDocument& document, const D3DXVECTOR3& offset);
  void read_mesh(const platform::xfile::XDataObject& object, const D3DXVECTOR3& offset);
  void add_vertex(const vertex_t& vertex);
  void hash_triangle(uint32_t index);
  void fix_box();

  std::shared_ptr<walk_mesh> mesh_ = std::make_shared<walk_mesh>();
  std::shared_ptr<const walk_mesh> shared_mesh_ = mesh_;
  // (cell key, triangle), ordered by key; the entries of one key keep their order of insertion.
  std::vector<std::pair<uint32_t, uint32_t>> hash_;
  std::string file_name_;  // for warnings
};

}  // namespace orvane::field
