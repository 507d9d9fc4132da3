// The developer display's ground boxes.
#include "battle/field/debug_boxes.h"

namespace orvane::field {

namespace {

// Four edges, each a line of two vertices, in the plane of the box's centre.
void append_outline(const debug_boxes_t::box_t& box, system::debug_draw_vertices& lines) {
  // Width and depth are full extents, so half goes to each side of the centre: x 10 with width 4
  // gives edges at 8 and 12.
  const float x0 = box.position.x - box.width / 2, x1 = box.position.x + box.width / 2;
  const float z0 = box.position.z - box.depth / 2, z1 = box.position.z + box.depth / 2;
  const float y = box.position.y;
  const system::debug_draw_vertex_t corners[4] = {{x0, y, z0, box.colour},
                                                  {x1, y, z0, box.colour},
                                                  {x1, y, z1, box.colour},
                                                  {x0, y, z1, box.colour}};
  for (int i = 0; i < 4; ++i) {
    lines.push_back(corners[i]);
    // The modulo joins the last corner back to the first, so four corners become eight vertices,
    // two for each edge.
    lines.push_back(corners[(i + 1) % 4]);
  }
}

}  // namespace

int32_t debug_boxes_t::add(const D3DXVECTOR3& position, float width, float depth, D3DCOLOR colour) {
  // The map is ordered by id, so its last entry holds the largest. With ids 1 and 3 held the next
  // is 4; once 3 is erased, the next is 2.
  const int32_t id = body->boxes.empty() ? 1 : body->boxes.rbegin()->first + 1;
  body->boxes[id] = {position, width, depth, colour};
  body->dirty = true;
  return id;
}

bool debug_boxes_t::move(int32_t id, const D3DXVECTOR3& position) {
  const auto found = body->boxes.find(id);
  if (found == body->boxes.end()) return false;
  // The comparison is exact. An unchanged position returns before the dirty flag is set, which
  // spares draw() a rebuild.
  if (!body->dirty && found->second.position == position) return true;
  found->second.position = position;
  body->dirty = true;
  return true;
}

bool debug_boxes_t::erase(int32_t id) {
  if (body->boxes.erase(id) == 0) return false;
  body->dirty = true;
  return true;
}

void debug_boxes_t::draw() {
  // Erasing the last box also sets the flag, so its old outline is cleared here and the check
  // below then skips drawing.
  if (body->dirty) {
    body->outlines.clear();
    for (const auto& [id, box] : body->boxes) append_outline(box, body->outlines);
    body->dirty = false;
  }
  if (!body->outlines.empty()) system::draw_debug_lines(body->outlines);
}

}  // namespace orvane::field
