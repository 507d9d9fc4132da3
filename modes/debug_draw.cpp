// The drawing classes' build-and-draw step and the two ways they reach the device.
#include "modes/debug_draw.h"

#include <iterator>

#include "media/graphic/graphic_records.h"
#include "modes/untextured_states.h"

namespace orvane::system {

// Sends vertices and indices from memory to the current device and decides when a drawing's
// geometry is built anew. A drawing's draw() builds if marked dirty, runs its per-frame step and
// then renders, which leads to one of the two draw functions. Vertices that do not complete a line
// are left out: five vertices give two lines.
void draw_debug_lines(const debug_draw_vertices& vertices) {
  IDirect3DDevice9* device = graphic::current_device();
  if (device == nullptr || vertices.size() < 2) return;
  const untextured_states_t states(debug_draw_fvf);
  device->DrawPrimitiveUP(D3DPT_LINELIST, static_cast<uint32_t>(vertices.size() / 2),
                          vertices.data(), sizeof(debug_draw_vertex_t));
}

void draw_debug_triangles(const debug_draw_vertices& vertices, const debug_draw_indices& indices) {
  IDirect3DDevice9* device = graphic::current_device();
  if (device == nullptr || vertices.empty() || indices.size() < 3) return;
  const untextured_states_t states(debug_draw_fvf);
  device->DrawIndexedPrimitiveUP(D3DPT_TRIANGLELIST, 0, static_cast<uint32_t>(vertices.size()),
                                 static_cast<uint32_t>(indices.size() / 3), indices.data(),
                                 D3DFMT_INDEX32, vertices.data(), sizeof(debug_draw_vertex_t));
}

void append_debug_quad(debug_draw_vertices& vertices, debug_draw_indices& indices,
                       const debug_draw_vertex_t (&corners)[4]) {
  // Read before the insertion: with four vertices already there, the new indices are 4, 5, 6, 6,
  // 7, 4.
  const auto first = static_cast<uint32_t>(vertices.size());
  vertices.insert(vertices.end(), std::begin(corners), std::end(corners));
  for (const uint32_t corner : {0u, 1u, 2u, 2u, 3u, 0u}) indices.push_back(first + corner);
}

namespace detail {

void base_debug_draw_t::draw() {
  if (dirty_) {
    // Cleared before building, so a build that marks the drawing dirty again gets another at the
    // next draw.
    dirty_ = false;
    build();
    finish_build();
  }
  // Runs on each draw, even with nothing built, and before has_data_ is tested.
  per_frame();
  if (has_data_) render();
}

}  // namespace detail

}  // namespace orvane::system
