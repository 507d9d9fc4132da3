/*
 * Keeps one record per picked unit and draws it in two ways: a textured quad flat on the ground,
 * and a cursor following the unit's projected screen point. sync replaces the records when the
 * picks change, advance ages them and drops units that are gone or dead, and the draw calls read
 * what both leave. Records hold weak pointers, so a marker alone does not keep its unit alive.
 * Squares are rebuilt just in the flagged ground pass, so the other pass shows a moved unit's new
 * square only after a flagged one.
 */
#include "battle/hud/target_markers.h"

#include <cmath>

#include "battle/field/field_system.h"
#include "battle/hud/marker_states.h"
#include "battle/unit.h"
#include "core/settings.h"
#include "media/device/d3d_application.h"
#include "media/device/device_helpers.h"

namespace orvane::battle {

namespace {

constexpr uint32_t kMarkerImage = 340;
// Has to match marker_vertex_t field by field: 0x002 position, 0x040 colour and 0x100 one texture
// pair, 24 bytes a vertex.
constexpr uint32_t kMarkerFvf = 0x142;
constexpr float kSquareHeight = 0.15f;
constexpr float kSingleHalf = 0.65f;  // cells from the centre
// The top byte is alpha: 192 of 255 here, about 75%, against 64, about 25%, for the dim pass.
constexpr D3DCOLOR kBright = 0xC0FFFFFF;
constexpr D3DCOLOR kDim = 0x40FFFFFF;
// Two triangles sharing the diagonal from corner 0 to corner 2, so corners must be stored in order
// around the outline.
constexpr uint16_t kQuadIndices[6] = {0, 1, 2, 2, 3, 0};

IDirect3DTexture9* texture_of(const image_source_t& source) {
  return source.texture != nullptr ? source.texture->device_texture() : nullptr;
}

}  // namespace

target_markers_t::target_markers_t(const hud_layout_t& layout) : s(layout.s) {
  marker_image.assign(hud_image(kMarkerImage), {0.0f, 0.0f}, layout.s);
}

bool target_markers_t::sync(const std::vector<std::shared_ptr<unit_t>>& picked) {
  bool same = picked.size() == markers.size();
  // Compares by position, so the same units in another order count as a change. An unchanged list
  // keeps its records, and with them the running bob and the built squares.
  for (size_t i = 0; same && i < picked.size(); ++i) same = markers[i].unit.lock() == picked[i];
  if (same) return false;
  markers.clear();
  markers.resize(picked.size());
  for (size_t i = 0; i < picked.size(); ++i) markers[i].unit = picked[i];
  return true;
}

void target_markers_t::advance(double dt) {
  for (marker_t& marker : markers) {
    marker.elapsed += dt;
    // The bob runs from 0 down to -1 and back: 0 at the start, -1 when 8 x elapsed reaches a
    // quarter turn. Past the lifetime it stays at its last value.
    if (marker.elapsed < marker.lifetime)
      marker.bob = static_cast<float>(std::fabs(std::cos(8.0 * marker.elapsed)) - 1.0);
    const auto unit = marker.unit.lock();
    if (!unit || !unit->is_alive()) marker.unit.reset();
  }
  std::erase_if(markers, [](const marker_t& marker) { return marker.unit.expired(); });
}

std::shared_ptr<unit_t> target_markers_t::find_treasure_box_unit() const {
  for (const marker_t& marker : markers) {
    auto unit = marker.unit.lock();
    if (unit && unit->race_id() == RACE_TreasureBox) return unit;
  }
  return nullptr;
}

// A single-cell footprint gets a square around its cell; any other a diamond inside the rectangle
// of its cells.
void target_markers_t::rebuild_square(marker_t& marker, const unit_t& unit) {
  // Stored before the footprint is checked, so a unit without a usable shape is not tried again
  // until it changes cell.
  marker.cell = unit.cell;
  const field::bound_shape_t* shape = unit.footprint();
  const auto field = unit.get_field();
  marker.square_shown = shape != nullptr && !shape->empty && field != nullptr;
  if (!marker.square_shown) return;
  const field::field_grid& grid = *field->grid();
  std::array<std::array<float, 2>, 4> corners;
  const auto cx = static_cast<float>(unit.cell.x), cy = static_cast<float>(unit.cell.y);
  // On cell (10, 4) the square spans x 9.85 to 11.15, overlapping each neighbour by 0.15 of a
  // cell.
  if (shape->single) {
    const float x0 = cx + 0.5f - kSingleHalf, x1 = cx + 0.5f + kSingleHalf;
    const float y0 = cy + 0.5f - kSingleHalf, y1 = cy + 0.5f + kSingleHalf;
    corners = {{{x0, y0}, {x1, y0}, {x1, y1}, {x0, y1}}};
  } else {
    // The + 1 takes in the far edge of the last cell: offsets -1 to 1 around x 10 give 9 to 12,
    // with the middle at 10.5.
    const float left = cx + static_cast<float>(shape->min_x);
    const float right = cx + static_cast<float>(shape->max_x) + 1.0f;
    const float top = cy + static_cast<float>(shape->min_y);
    const float bottom = cy + static_cast<float>(shape->max_y) + 1.0f;
    const float mx = (left + right) * 0.5f, my = (top + bottom) * 0.5f;
    corners = {{{mx, top}, {right, my}, {mx, bottom}, {left, my}}};
  }
  constexpr std::array<std::array<float, 2>, 4> uv{{{0, 0}, {1, 0}, {1, 1}, {0, 1}}};
  for (size_t i = 0; i < 4; ++i) {
    const float x = grid.origin_x + corners[i][0] * grid.cell_x;
    const float z = grid.origin_z + corners[i][1] * grid.cell_z;
    marker.bright[i] = {x, kSquareHeight, z, kBright, uv[i][0], uv[i][1]};
    marker.dim[i] = {x, kSquareHeight, z, kDim, uv[i][0], uv[i][1]};
  }
}

void target_markers_t::draw_ground(bool pass_flag) {
  IDirect3DDevice9* device = D3DDevice();
  if (markers.empty() || device == nullptr) return;
  const marker_states_t states(pass_flag, kMarkerFvf);
  const graphic::blend_guard_t blend(kAlphaBlend);
  const graphic::texture_guard_t texture(0, texture_of(marker_image));
  SetSamplerFilters(Settings.TextureFilterMin, 0, Settings.TextureFilterMag);
  for (marker_t& marker : markers) {
    const auto unit = marker.unit.lock();
    if (!unit) continue;
    // A new record's cell is INT_MAX, so its first flagged pass builds the square.
    if (pass_flag && unit->cell != marker.cell) rebuild_square(marker, *unit);
    if (!marker.square_shown) continue;
    const auto& vertices = pass_flag ? marker.bright : marker.dim;
    device->DrawIndexedPrimitiveUP(D3DPT_TRIANGLELIST, 0, 4, 2, kQuadIndices, D3DFMT_INDEX16,
                                   vertices.data(), sizeof(marker_vertex_t));
  }
}

void target_markers_t::draw_cursors(const field::system_t& view) {
  if (markers.empty() || D3DDevice() == nullptr) return;
  const marker_states_t states(true, 0x144);
  const graphic::blend_guard_t blend(kAlphaBlend);
  for (marker_t& marker : markers) {
    const auto unit = marker.unit.lock();
    if (!unit) continue;
    const D3DXVECTOR3 screen = view.project_point(unit->get_overlay_position(marker.bob));
    // The stored point starts at the largest float, so the first draw differs and gives the cursor
    // its picture.
    if (screen.x != marker.projected[0] || screen.y != marker.projected[1]) {
      marker.projected = {screen.x, screen.y};
      if (marker.cursor.empty()) marker.cursor.set_source(marker_image);
    }
    // Records move inside the list, so the followed point is given again before every draw.
    marker.cursor.followed = marker.projected.data();
    marker.cursor.draw(true);
  }
}

}  // namespace orvane::battle
