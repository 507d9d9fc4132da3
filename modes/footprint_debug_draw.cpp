// Building and drawing the units' footprints.
#include "modes/footprint_debug_draw.h"

namespace orvane::battle {

void footprint_quads(const std::vector<footprint_t>& footprints,
                     system::debug_draw_vertices& vertices, system::debug_draw_indices& indices) {
  vertices.clear();
  indices.clear();
  for (const footprint_t& f : footprints) {
    // The centre lies halfway along each side: a centre of 10 and a width of 4 span 8 to 12.
    const float x0 = f.center_x - f.width / 2;
    const float x1 = f.center_x + f.width / 2;
    const float z0 = f.center_z - f.depth / 2;
    const float z1 = f.center_z + f.depth / 2;
    const D3DCOLOR c = f.colour;
    // The corners turn the same way round as those of closed_cells, only starting from another
    // one.
    system::append_debug_quad(vertices, indices,
                              {{x0, 0, z1, c}, {x1, 0, z1, c}, {x1, 0, z0, c}, {x0, 0, z0, c}});
  }
}

void draw_footprints(footprint_record_t& record) {
  // A record starts out dirty, so its first draw builds the quads; later draws reuse them until a
  // unit sets the flag again.
  if (record.dirty) {
    record.dirty = false;
    footprint_quads(record.footprints, record.vertices, record.indices);
  }
  system::draw_debug_triangles(record.vertices, record.indices);
}

std::function<void()> footprint_debug_callback(std::shared_ptr<footprint_record_t> record) {
  // The callback owns a share of the record, which therefore lives at least as long as the
  // callback; a null record draws nothing.
  return [record = std::move(record)] {
    if (record) draw_footprints(*record);
  };
}

}  // namespace orvane::battle
