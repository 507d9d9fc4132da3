/*
 * Loads a walk mesh from an X file and finds the triangle that lies under or over a point. The
 * bytes are parsed into objects, whose meshes fill one shared list of vertices and triangles while
 * the bounding box grows. Each triangle is then entered under the grid cells it may touch, and the
 * entries are sorted by cell key. A lookup turns the point into a key with the same functions, so
 * it needs a finished load, and tests just the triangles of that cell. Heights play no part in it.
 */
#include "battle/field/collision.h"

#include <algorithm>
#include <cfloat>
#include <cmath>
#include <cstdio>

#include "battle/errors.h"
#include "battle/field/side_document.h"
#include "battle/field/xfile_data_loader.h"
#include "core/crc32.h"
#include "core/log.h"
#include "core/whole_file.h"
#include "platform/fs/paths.h"

namespace orvane::field {

namespace xf = platform::xfile;

namespace {

constexpr float kHashCellSize = 2.5f;
// Shifts cells so that -16383 is stored as 0. collision_cell takes it off again and
// collision_cell_key adds it back, so both must use the same value.
constexpr int32_t kCellBias = 16383;

// The log is off while the file is read, so that a missing walk mesh writes nothing.
class log_silence_t {
 public:
  // The exchange reads and clears the flag in one step; the destructor puts the old value back
  // even when the read throws.
  log_silence_t() : saved_(static_cast<unsigned char>(LogEnabled.exchange(0))) {}
  ~log_silence_t() { restore_log_flag(saved_); }
  log_silence_t(const log_silence_t&) = delete;
  log_silence_t& operator=(const log_silence_t&) = delete;

 private:
  unsigned char saved_;
};

FileBlock read_way_file(const char* path, uint32_t* size) {
  log_silence_t silence;
  return ReadWholeFile(0, path, size);
}

// Without a "crc" number nothing is checked, and a mismatch only warns: the load goes on.
void check_crc(const char* path, const j2b::value_t& side_document, const unsigned char* bytes,
               uint32_t size) {
  const double* crc = side_document.find_number("crc");
  if (crc == nullptr) return;
  // Going through 64 bits keeps the low 32 bits of numbers beyond the int range and of negative
  // ones: -1 becomes 4294967295.
  const uint32_t expected = static_cast<uint32_t>(truncate_to_int64(*crc));
  const uint32_t actual = ~Crc32(bytes, size);
  if (expected == actual) return;
  LogPrintf("warning: way file different crc error. (%u,%u) %s", expected, actual,
            std::string(platform::LastComponent(path)).c_str());
}

// Two entries are x and z, so [3, 4] moves the mesh by 3 in x and 4 in z and leaves its height. An
// entry that is not a number counts as 0.
D3DXVECTOR3 read_offset(const j2b::value_t& side_document) {
  const j2b::array_t* entries = side_document.find_array("offset");
  if (entries == nullptr || (entries->size() != 2 && entries->size() != 3)) return {};
  const auto component = [entries](size_t index) {
    const double* number = (*entries)[index].get_number();
    return number != nullptr ? static_cast<float>(*number) : 0.0f;
  };
  if (entries->size() == 2) return {component(0), 0.0f, component(1)};
  return {component(0), component(1), component(2)};
}

// Edges are kept in x and z only. Each runs from its first named vertex to the next, and lengths
// follow the same order, which point_in_triangle relies on when it pairs them with start vertices.
triangle_t make_triangle(uint32_t a, uint32_t b, uint32_t c, const std::vector<vertex_t>& v) {
  triangle_t t{.a = a, .b = b, .c = c};
  t.edge_ab = {v[b][0] - v[a][0], v[b][2] - v[a][2]};
  t.edge_bc = {v[c][0] - v[b][0], v[c][2] - v[b][2]};
  t.edge_ca = {v[a][0] - v[c][0], v[a][2] - v[c][2]};
  const auto length = [](const std::array<float, 2>& e) {
    return std::sqrt(e[0] * e[0] + e[1] * e[1]);
  };
  t.lengths = {length(t.edge_ab), length(t.edge_bc), length(t.edge_ca)};
  return t;
}

// The sine of the angle from the edge to the point, or NaN.
float edge_side(const std::array<float, 2>& edge, float length, const vertex_t& start, float x,
                float z) {
  const float dx = x - start[0];
  const float dz = z - start[2];
  const float distance = std::sqrt(dx * dx + dz * dz);
  // The cross product over both lengths; its sign tells on which side of the edge the point lies.
  return std::asin((edge[0] * dz - edge[1] * dx) / (distance * length));
}

}  // namespace

// Rounds to the nearest cell, so cell 0 spans -1.25 to just below 1.25. For v = 3 the sum is 1.2 +
// 16383 + 0.5, cut to 16384, which gives cell 1.
int32_t collision_cell(float v) {
  const float biased = std::trunc(v / kHashCellSize + static_cast<float>(kCellBias) + 0.5f);
  // Taken as a 16-bit value; fmod keeps the conversion defined for any finite coordinate.
  const auto wrapped = static_cast<int64_t>(std::fmod(biased, 65536.0f));
  return static_cast<int32_t>(static_cast<uint16_t>(wrapped)) - kCellBias;
}

// z fills the high 16 bits and x the low ones: cell x 1, z 0 gives 0x3FFF4000.
uint32_t collision_cell_key(int32_t cell_x, int32_t cell_z) {
  return (static_cast<uint32_t>(cell_z + kCellBias) & 0xFFFFu) << 16 |
         (static_cast<uint32_t>(cell_x + kCellBias) & 0xFFFFu);
}

bool point_in_triangle(const triangle_t& t, const std::vector<vertex_t>& vertices, float x,
                       float z) {
  const float ab = edge_side(t.edge_ab, t.lengths[0], vertices[t.a], x, z);
  const float bc = edge_side(t.edge_bc, t.lengths[1], vertices[t.b], x, z);
  const float ca = edge_side(t.edge_ca, t.lengths[2], vertices[t.c], x, z);
  // Accepts either winding, and 0 on an edge fits both. NaN fails every comparison, so a triangle
  // with an edge of no length holds no point.
  return (ab >= 0 && bc >= 0 && ca >= 0) || (ab <= 0 && bc <= 0 && ca <= 0);
}

void collision_t::load(const char* path, const j2b::value_t& side_document,
                       const extent_check_t& check_extent) {
  uint32_t size = 0;
  const FileBlock bytes = read_way_file(path, &size);
  // Thrown outside load_image, so a missing or empty file keeps its own exception type.
  if (!bytes || size == 0) throw load_error(std::string("load error \"") + path + "\"");
  load_image(path, bytes.get(), size, side_document, check_extent);
}

void collision_t::load_image(const char* path, const unsigned char* bytes, uint32_t size,
                             const j2b::value_t& side_document,
                             const extent_check_t& check_extent) {
  // Whatever the reading throws leaves as a std::domain_error that names the path; a failed parse
  // keeps its system text through what().
  try {
    read_image(path, bytes, size, side_document, check_extent);
  } catch (const std::exception& error) {
    throw make_domain_error("collision %s. \"%s\"", error.what(), path);
  } catch (...) {
    throw make_domain_error("collision error. \"%s\"", path);
  }
}

void collision_t::read_image(const char* path, const unsigned char* bytes, uint32_t size,
                             const j2b::value_t& side_document,
                             const extent_check_t& check_extent) {
  // An inverted box, so that the first vertex sets both ends; fix_box recognises axes left like
  // this.
  box_min = {FLT_MAX, FLT_MAX, FLT_MAX};
  box_max = {-FLT_MAX, -FLT_MAX, -FLT_MAX};
  file_name_ = platform::LastComponent(path);
  check_crc(path, side_document, bytes, size);
  const D3DXVECTOR3 offset = read_offset(side_document);

  std::unique_ptr<xf::XDocument> document;
  const HRESULT parsed = xf::ParseXFile(bytes, size, xf::XTemplateSet(), &document);
  if (FAILED(parsed)) throw com::hresult_error(parsed, "ID3DXFile::CreateEnumObject: ");
  read_objects(*document, offset);
  fix_box();
  // Runs after fix_box, so it sees a settled box, and before hashing, so a mesh it rejects by
  // throwing costs no entries.
  if (check_extent) check_extent(box_min, box_max);
  for (uint32_t t = 0; t < mesh_->triangles.size(); ++t) hash_triangle(t);
  // Triangles were added in index order and a stable sort keeps that order within a key, so where
  // several overlap the lookup returns the lowest index.
  std::stable_sort(hash_.begin(), hash_.end(),
                   [](const auto& a, const auto& b) { return a.first < b.first; });
}

void collision_t::read_objects(const xf::XDocument& document, const D3DXVECTOR3& offset) {
  // Depth first with an explicit stack; references name objects read where they stand.
  std::vector<const xf::XDataObject*> pending(document.TopLevel().rbegin(),
                                              document.TopLevel().rend());
  while (!pending.empty()) {
    const xf::XDataObject* object = pending.back();
    pending.pop_back();
    if (object->IsType(xf::TID_D3DRMMesh)) read_mesh(*object, offset);
    // Pushed in reverse so that the first child is popped first; file order decides the triangle
    // indices.
    for (auto child = object->children.rbegin(); child != object->children.rend(); ++child) {
      if (!child->reference && child->object != nullptr) pending.push_back(child->object);
    }
  }
}

void collision_t::read_mesh(const xf::XDataObject& object, const D3DXVECTOR3& offset) {
  xfile_data_loader_t loader(object);
  // File indices count from the mesh's own first vertex. After 100 vertices of earlier meshes,
  // index 5 becomes 105.
  const auto vertex_base = static_cast<uint32_t>(mesh_->positions.size());

  const uint32_t vertex_count = loader.read_dword();
  // The count comes from the file, so it goes through require before it sizes the reserve.
  loader.require(vertex_count, sizeof(vertex_t));
  mesh_->positions.reserve(mesh_->positions.size() + vertex_count);
  for (uint32_t i = 0; i < vertex_count; ++i) {
    const float x = loader.read_float(), y = loader.read_float(), z = loader.read_float();
    add_vertex({x + offset.x, y + offset.y, z + offset.z});
  }

  const uint32_t face_count = loader.read_dword();
  loader.require(face_count, sizeof(uint32_t));
  uint32_t dropped = 0;
  std::vector<uint32_t> indices;
  for (uint32_t f = 0; f < face_count; ++f) {
    const uint32_t n = loader.read_dword();
    loader.require(n, sizeof(uint32_t));
    indices.resize(n);
    // All indices are read before a face can be skipped, which leaves the loader at the start of
    // the next face.
    for (uint32_t& index : indices) index = loader.read_dword();
    if (n < 3) continue;
    // A face naming a vertex its mesh does not have is dropped: it would read another mesh's.
    if (std::any_of(indices.begin(), indices.end(),
                    [&](uint32_t i) { return i >= vertex_count; })) {
      ++dropped;
      continue;
    }
    // Cuts the face into a fan around its first vertex: 5 vertices give (0, 1, 2), (0, 2, 3) and
    // (0, 3, 4).
    for (uint32_t k = 1; k + 1 < n; ++k) {
      mesh_->triangles.push_back(make_triangle(vertex_base + indices[0], vertex_base + indices[k],
                                               vertex_base + indices[k + 1], mesh_->positions));
    }
  }
  if (dropped > 0) {
    LogPrintf("warning: way file face dropped. (%u of %u faces name a vertex beyond %u) %s",
              dropped, face_count, vertex_count, file_name_.c_str());
  }
}

void collision_t::add_vertex(const vertex_t& vertex) {
  // NaN would slip past the box comparisons below, and collision_cell can convert finite
  // coordinates only.
  if (!std::isfinite(vertex[0]) || !std::isfinite(vertex[1]) || !std::isfinite(vertex[2]))
    throw std::domain_error("vertex not finite");
  mesh_->positions.push_back(vertex);
  float* minimum = &box_min.x;
  float* maximum = &box_max.x;
  for (int axis = 0; axis < 3; ++axis) {
    if (vertex[axis] < minimum[axis]) minimum[axis] = vertex[axis];
    if (vertex[axis] > maximum[axis]) maximum[axis] = vertex[axis];
  }
}

// Enters the triangle in all cells of its x/z rectangle, including ones it does not touch; the
// exact test is left to find_triangle.
void collision_t::hash_triangle(uint32_t index) {
  const triangle_t& t = mesh_->triangles[index];
  const vertex_t& a = mesh_->positions[t.a];
  const vertex_t& b = mesh_->positions[t.b];
  const vertex_t& c = mesh_->positions[t.c];
  const int32_t x0 = collision_cell(std::min({a[0], b[0], c[0]}));
  const int32_t x1 = collision_cell(std::max({a[0], b[0], c[0]}));
  const int32_t z0 = collision_cell(std::min({a[2], b[2], c[2]}));
  const int32_t z1 = collision_cell(std::max({a[2], b[2], c[2]}));
  // A triangle over more cells than any field has would fill memory with entries.
  if (x1 - x0 >= max_cell_span || z1 - z0 >= max_cell_span)
    throw std::domain_error("triangle too large");
  // Cells wrap at 16 bits, so x1 can fall below x0; the count is then 0, as the loops run no turn.
  // A span of 3 by 2 cells gives 6 entries.
  const int64_t entries = int64_t{std::max(x1 - x0 + 1, 0)} * std::max(z1 - z0 + 1, 0);
  if (static_cast<int64_t>(hash_.size()) + entries > max_hash_entries)
    throw std::domain_error("triangles too large");
  for (int32_t z = z0; z <= z1; ++z) {
    for (int32_t x = x0; x <= x1; ++x) hash_.emplace_back(collision_cell_key(x, z), index);
  }
}

// Gives a mesh without vertices a box of zeros instead of the inverted limits.
void collision_t::fix_box() {
  float* minimum = &box_min.x;
  float* maximum = &box_max.x;
  for (int axis = 0; axis < 3; ++axis) {
    if (minimum[axis] == FLT_MAX) minimum[axis] = 0;
    if (maximum[axis] == -FLT_MAX) maximum[axis] = minimum[axis];
  }
}

int collision_t::find_triangle(const D3DXVECTOR3& point) const {
  const uint32_t key = collision_cell_key(collision_cell(point.x), collision_cell(point.z));
  // Compares keys alone, so it lands on the first entry of the cell, or on a later key when the
  // cell has none.
  auto entry = std::lower_bound(hash_.begin(), hash_.end(), std::make_pair(key, 0u),
                                [](const auto& a, const auto& b) { return a.first < b.first; });
  for (; entry != hash_.end() && entry->first == key; ++entry) {
    if (point_in_triangle(mesh_->triangles[entry->second], mesh_->positions, point.x, point.z))
      return static_cast<int>(entry->second);
  }
  return -1;
}

}  // namespace orvane::field
