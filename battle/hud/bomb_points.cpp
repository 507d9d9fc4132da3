/*
 * Keeps a list of timed flashes and draws each as a quad in screen space. `add` starts a flash if
 * the main texture is there, `advance` runs the clocks down and drops the finished ones, and
 * `draw` rebuilds the vertices from the current view and submits all quads in one call per
 * texture. `active` follows whether flashes are left and lets both later steps return early.
 */
#include "battle/hud/bomb_points.h"

#include <algorithm>
#include <limits>

#include "battle/field/field_system.h"
#include "battle/hud/marker_states.h"
#include "media/device/d3d_application.h"

namespace orvane::battle {

namespace {

constexpr float kRaise = 2.0f;
constexpr float kExtent = 5.0f;  // world units
constexpr float kProbe = 102.4f;
constexpr uint32_t kFlashFvf = 0x144;
constexpr graphic::raw_blend_t kDarken{D3DBLEND_SRCALPHA, D3DBLEND_ONE, D3DBLENDOP_REVSUBTRACT};

IDirect3DTexture9* device_texture(const std::shared_ptr<graphic::texture_t>& texture) {
  return texture != nullptr ? texture->device_texture() : nullptr;
}

}  // namespace

bool bomb_points_t::textures_loaded() {
  // The flag is set before loading, so a missing texture is not looked for again with every flash.
  if (!tried_) {
    tried_ = true;
    main_texture = load_interface_texture("battle\\B_Bomepoint");
    second_texture = load_interface_texture("battle\\B_BomepointSub");
  }
  return device_texture(main_texture) != nullptr;
}

void bomb_points_t::add(double time, const D3DXVECTOR3& point, int32_t) {
  if (!textures_loaded()) return;
  // A time of 0 or less becomes the smallest positive double: `make_vertices` divides by the
  // total, which therefore must not be 0.
  const double length = time > 0.0 ? time : std::numeric_limits<double>::denorm_min();
  flashes.push_back({{point.x, point.y + kRaise, point.z}, length, length});
  active = true;
}

void bomb_points_t::advance(double dt) {
  // Written as a negation so that a NaN step is turned away too.
  if (!active || !(dt > 0.0)) return;
  active = false;
  for (auto it = flashes.rbegin(); it != flashes.rend(); ++it) it->remaining -= dt;
  std::erase_if(flashes, [](const flash_t& flash) { return flash.remaining <= 0.0; });
  active = !flashes.empty();
}

// The screen extent of 5 world units is measured along the direction that leads from the point
// toward the screen point 102.4 s to the lower right of it.
void bomb_points_t::make_vertices(const field::system_t& view, const flash_t& flash,
                                  quad_vertex_t* out) const {
  const D3DXVECTOR3 p = view.project_point(flash.point);
  float ex = 0.0f, ey = 0.0f;
  // If the point cannot be unprojected the extents stay 0 and the quad collapses to a point.
  if (const auto q = view.unproject_point({p.x + kProbe * s, p.y + kProbe * s, p.z})) {
    D3DXVECTOR3 direction = *q - flash.point;
    D3DXVec3Normalize(&direction, &direction);
    const D3DXVECTOR3 reach = view.project_point(flash.point + direction * kExtent);
    ex = std::fabs(reach.x - p.x);
    ey = std::fabs(reach.y - p.y);
  }
  // `part` falls from 1 to 0 over the flash's life. At the start the scale is 0.8 and alpha 255,
  // halfway 1.15 and 127, at the end 1.5 and 0.
  const double part = flash.remaining / flash.total;
  const auto f = static_cast<float>(1.5 - 0.7 * part);
  const float hx = ex * f * 0.5f, hy = ey * f * 0.5f;
  const auto alpha = static_cast<uint32_t>(std::clamp(255.0 * part, 0.0, 255.0));
  const D3DCOLOR colour = (alpha << 24) | 0x00FFFFFFu;
  out[0] = {p.x - hx, p.y - hy, p.z, 1.0f, colour, 0.0f, 0.0f};
  out[1] = {p.x + hx, p.y - hy, p.z, 1.0f, colour, 1.0f, 0.0f};
  out[2] = {p.x + hx, p.y + hy, p.z, 1.0f, colour, 1.0f, 1.0f};
  out[3] = {p.x - hx, p.y + hy, p.z, 1.0f, colour, 0.0f, 1.0f};
}

void bomb_points_t::draw(const field::system_t& view) {
  IDirect3DDevice9* device = D3DDevice();
  if (!enabled || !active || flashes.empty() || device == nullptr) return;
  vertices.resize(flashes.size() * 4);
  for (size_t i = 0; i < flashes.size(); ++i) make_vertices(view, flashes[i], &vertices[i * 4]);
  // The index list only grows and is reused between frames, since its content depends on the
  // position alone: the second flash gets 4, 5, 6, 6, 7, 4.
  while (indices.size() < flashes.size() * 6) {
    const auto base = static_cast<uint16_t>(indices.size() / 6 * 4);
    for (const uint16_t i : {0, 1, 2, 2, 3, 0}) indices.push_back(base + i);
  }
  const marker_states_t states(true, kFlashFvf);
  const auto count = static_cast<uint32_t>(flashes.size());
  const auto draw_with = [&](const std::shared_ptr<graphic::texture_t>& texture,
                             const graphic::raw_blend_t& blend) {
    const graphic::texture_guard_t bound(0, device_texture(texture));
    graphic::apply_blend(blend);
    device->DrawIndexedPrimitiveUP(D3DPT_TRIANGLELIST, 0, count * 4, count * 2, indices.data(),
                                   D3DFMT_INDEX16, vertices.data(), sizeof(quad_vertex_t));
  };
  // The darkening pass subtracts from the scene and has to come before the light is added. Its
  // texture is optional; the main one is certain to have been there when `add` accepted the flash.
  if (device_texture(second_texture) != nullptr) draw_with(second_texture, kDarken);
  draw_with(main_texture, kAddBlend);
}

}  // namespace orvane::battle
