// The drawing classes of the developer display: geometry built into vertex and index arrays when
// marked dirty, and drawn from memory as lines or indexed triangles with one call per drawing.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

#include "platform/d3d9/d3d9_types.h"

namespace orvane::system {

struct debug_draw_vertex_t {
  float x = 0, y = 0, z = 0;
  D3DCOLOR colour = 0;

  bool operator==(const debug_draw_vertex_t&) const = default;
};
static_assert(sizeof(debug_draw_vertex_t) == 16);

inline constexpr uint32_t debug_draw_fvf = D3DFVF_XYZ | D3DFVF_DIFFUSE;

using debug_draw_vertices = std::vector<debug_draw_vertex_t>;
using debug_draw_indices = std::vector<uint32_t>;

// Draws the vertices as a line list, then the indexed triangle list, each in the debug states;
// nothing without a device.
void draw_debug_lines(const debug_draw_vertices& vertices);
void draw_debug_triangles(const debug_draw_vertices& vertices, const debug_draw_indices& indices);

// Appends the four corners of a quad and its two triangles (0, 1, 2, 2, 3, 0 from its first vertex).
void append_debug_quad(debug_draw_vertices& vertices, debug_draw_indices& indices,
                       const debug_draw_vertex_t (&corners)[4]);

namespace detail {

class base_debug_draw_t {
 public:
  virtual ~base_debug_draw_t() = default;

  // Rebuilds when dirty, then renders what was built.
  void draw();
  // Asks for a rebuild at the next draw.
  void mark_dirty() { dirty_ = true; }

  bool has_data() const { return has_data_; }
  const debug_draw_vertices& vertices() const { return vertices_; }

 protected:
  virtual void build() = 0;
  virtual void finish_build() {}
  virtual void per_frame() {}
  virtual void render() = 0;

  bool has_data_ = false;
  bool dirty_ = true;
  debug_draw_vertices vertices_;
};

}  // namespace detail

// A drawing of one source object; a source that is gone builds nothing.
template <typename Source>
class base_debug_draw_t : public detail::base_debug_draw_t {
 public:
  explicit base_debug_draw_t(std::weak_ptr<const Source> source) : source_(std::move(source)) {}

 protected:
  std::weak_ptr<const Source> source_;
};

template <typename Source>
class vertices_debug_draw_t : public base_debug_draw_t<Source> {
 public:
  using base_debug_draw_t<Source>::base_debug_draw_t;

 protected:
  void finish_build() override { this->has_data_ = !this->vertices_.empty(); }
  void render() override { draw_debug_lines(this->vertices_); }
};

template <typename Source>
class indexed_debug_draw_t : public base_debug_draw_t<Source> {
 public:
  using base_debug_draw_t<Source>::base_debug_draw_t;

  const debug_draw_indices& indices() const { return indices_; }

 protected:
  void finish_build() override { this->has_data_ = !this->vertices_.empty() && !indices_.empty(); }
  void render() override { draw_debug_triangles(this->vertices_, indices_); }

  debug_draw_indices indices_;
};

// The callback of a registry entry, owning its drawing.
template <typename Drawing>
std::function<void()> debug_draw_callback(Drawing drawing) {
  return [drawing = std::move(drawing)]() mutable { drawing.draw(); };
}

}  // namespace orvane::system
