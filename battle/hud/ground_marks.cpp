/*
 * Turns each request into one entry holding two vertex lists over the same quads, one to darken
 * the ground and one to add red, with a single index list for both. The positions are built once
 * in add; afterwards advance only counts the entry down and rewrites its colours, then drops it
 * when its time is spent. Drawing reads the entries as they stand, so a fade shows only after an
 * advance.
 */
#include "battle/hud/ground_marks.h"

#include <algorithm>

#include "battle/hud/marker_states.h"
#include "media/device/d3d_application.h"

namespace orvane::battle {

namespace {

constexpr float kMarkHeight = 0.1f;
constexpr uint32_t kMarkFvf = 0x042;
// The source adds nothing itself; what is already on the target is scaled by one minus the mark's
// colour, so a grey of 96 leaves about 62% of it.
constexpr graphic::raw_blend_t kGroundMarksDarken{D3DBLEND_ZERO, D3DBLEND_INVSRCCOLOR,
                                                  D3DBLENDOP_ADD};

uint32_t level(double value) {
  return static_cast<uint32_t>(std::clamp(value * 255.0, 0.0, 255.0));
}

void draw_list(IDirect3DDevice9& device, const std::vector<mark_vertex_t>& vertices,
               const std::vector<uint16_t>& indices) {
  device.DrawIndexedPrimitiveUP(D3DPT_TRIANGLELIST, 0, static_cast<uint32_t>(vertices.size()),
                                static_cast<uint32_t>(indices.size() / 3), indices.data(),
                                D3DFMT_INDEX16, vertices.data(), sizeof(mark_vertex_t));
}

}  // namespace

void ground_marks_t::entry_t::set_colours(double fade) {
  const uint32_t grey = level(base_alpha * fade * 0.5);
  const D3DCOLOR pale_colour = 0xFF000000u | (grey << 16) | (grey << 8) | grey;
  // At full fade this works out at 288 and is held at 255, so the red starts to weaken only once
  // the fade drops below about 0.89, while the grey falls from the start.
  const D3DCOLOR red = (level(base_alpha * fade * 1.5) << 24) | 0x00FF0000u;
  for (mark_vertex_t& v : pale) v.colour = pale_colour;
  for (mark_vertex_t& v : coloured) v.colour = red;
}

void ground_marks_t::add(const field::field_grid& grid, const field::bound_shape_t* shape,
                         field::direction_id direction, point_t cell, bool skip_centre,
                         double time) {
  if (shape == nullptr || shape->empty || direction < 0 || direction >= field::kDirections) return;
  const field::point_set_t* points = shape->sets[static_cast<size_t>(direction)];
  if (points == nullptr) return;
  entry_t entry;
  entry.skip_centre = skip_centre;
  for (const point_t& offset : *points) {
    if (skip_centre && offset.x == 0 && offset.y == 0) continue;
    // Taken before the four corners are pushed, so it is the index of the first: the second cell
    // has base 4 and indices 4, 5, 6, 6, 7, 4. Indices are 16 bits wide, which limits one entry to
    // 16384 cells.
    const auto base = static_cast<uint16_t>(entry.pale.size());
    const float x0 = grid.origin_x + static_cast<float>(cell.x + offset.x) * grid.cell_x;
    const float z0 = grid.origin_z + static_cast<float>(cell.y + offset.y) * grid.cell_z;
    const float x1 = x0 + grid.cell_x, z1 = z0 + grid.cell_z;
    for (const auto& [x, z] : {std::pair{x0, z0}, {x1, z0}, {x1, z1}, {x0, z1}}) {
      entry.pale.push_back({x, kMarkHeight, z, 0});
      entry.coloured.push_back({x, kMarkHeight, z, 0});
    }
    for (const uint16_t i : {0, 1, 2, 2, 3, 0}) entry.indices.push_back(base + i);
  }
  entry.remaining = time;
  // A mark of a second or more gets rate 1 and fades over its last second; one of 0.5 seconds gets
  // rate 2 and fades over its whole life.
  entry.rate = std::max(1.0, 1.0 / time);
  entry.set_colours(1.0);
  entries.push_back(std::move(entry));
}

void ground_marks_t::advance(double dt) {
  if (!(dt > 0.0) || entries.empty()) return;
  for (entry_t& entry : entries) {
    entry.remaining -= dt;
    // The last step can take the remaining time below zero; level clamps the negative fade to 0
    // before the entry is erased.
    if (entry.rate * entry.remaining < 1.0) entry.set_colours(entry.rate * entry.remaining);
  }
  // A time that is not a number is spent too: it would never count down.
  std::erase_if(entries, [](const entry_t& entry) { return !(entry.remaining > 0.0); });
}

void ground_marks_t::draw() {
  IDirect3DDevice9* device = D3DDevice();
  if (!enabled || entries.empty() || device == nullptr) return;
  const marker_states_t states(false, kMarkFvf);
  const graphic::texture_guard_t no_texture(0);
  for (const entry_t& entry : entries) {
    // Skipping the centre of a shape with no other cell leaves an entry without geometry, which
    // still counts down.
    if (entry.indices.empty()) continue;
    graphic::apply_blend(kGroundMarksDarken);
    draw_list(*device, entry.pale, entry.indices);
    graphic::apply_blend(kAddBlend);
    draw_list(*device, entry.coloured, entry.indices);
  }
}

}  // namespace orvane::battle
