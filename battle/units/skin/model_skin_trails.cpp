// The model skin's ribbon trails: a pair of frame points appended every 5 ms while trails are on,
// older pairs fading out, each trail drawn in one call from one shared index list.
#include <algorithm>
#include <cmath>
#include <vector>

#include "battle/units/skin/model_skin.h"
#include "media/device/d3d_application.h"
#include "media/graphic/render_guards.h"
#include "media/mesh/d3d_object_frame.h"

namespace orvane::battle {

namespace {

constexpr double kEmitPeriod = 0.005;
constexpr double kFastFade = 0.2;  // seconds from full alpha to nothing, appended models' links
constexpr double kSlowFade = 0.5;
constexpr uint32_t kTrailFvf = D3DFVF_XYZ | D3DFVF_DIFFUSE;
// The largest quad whose indices still fit 16 bits.
constexpr size_t kMostQuads = 32766;

// Two triangles a quad: 0, 1, 2, 2, 1, 3, the quad's first vertex 2q. Shared by every trail; it only
// grows.
std::vector<uint16_t>& trail_indices() {
  static std::vector<uint16_t> indices;
  return indices;
}

void grow_indices(size_t quads) {
  std::vector<uint16_t>& indices = trail_indices();
  quads = std::min(quads, kMostQuads);
  indices.clear();
  indices.reserve(quads * 6);
  for (size_t q = 0; q < quads; ++q) {
    const auto v = static_cast<uint16_t>(2 * q);
    for (const uint16_t offset : {0, 1, 2, 2, 1, 3}) indices.push_back(v + offset);
  }
}

uint32_t alpha_of(uint32_t colour) { return colour >> 24; }

// Each pair takes its first vertex's alpha less `k`; a pair that falls to nothing is let go.
void fade_pairs(std::vector<model_skin_t::trail_vertex_t>& vertices, uint32_t k) {
  for (size_t i = 0; i + 1 < vertices.size(); i += 2) {
    const uint32_t alpha = alpha_of(vertices[i].colour);
    for (size_t j = i; j < i + 2; ++j) {
      uint32_t& colour = vertices[j].colour;
      colour = alpha <= k ? 0 : (colour & 0x00FFFFFFu) | (alpha - k) << 24;
    }
  }
  std::erase_if(vertices, [](const model_skin_t::trail_vertex_t& v) { return v.colour == 0; });
}

uint32_t fade_step(uint32_t colour, bool fast, double dt) {
  const double k = alpha_of(colour) * dt / (fast ? kFastFade : kSlowFade);
  if (!(k >= 1.0)) return 1;
  return static_cast<uint32_t>(std::min(k, 255.0));
}

model_skin_t::trail_vertex_t frame_vertex(const D3DObjFrame* frame, uint32_t colour) {
  return {frame->combined._41, frame->combined._42, frame->combined._43, colour};
}

}  // namespace

void model_skin_t::step_trails(double dt) {
  bool emptied = false;
  for (trail_t& trail : trails) {
    const trail_link_t* link = find_link(trail.link);
    if (link == nullptr) continue;
    trail.emit_timer -= dt;
    if (trail.emit_timer <= 0.0) {
      trail.emit_timer += (std::floor(-trail.emit_timer / kEmitPeriod) + 1) * kEmitPeriod;
      fade_pairs(trail.vertices, fade_step(link->colour, link->fades_fast, dt));
      if (trails_enabled) {
        trail.vertices.push_back(frame_vertex(link->first, link->colour));
        trail.vertices.push_back(frame_vertex(link->second, link->colour));
      }
      const size_t count = trail.vertices.size();
      trail.triangles = count >= 4 ? static_cast<uint32_t>(count - 2) : 0;
      if (trail_indices().size() < 3 * size_t{trail.triangles})
        grow_indices(trail.triangles / 2 + 10);
      if (trail.vertices.empty()) emptied = true;
    }
    if (std::isnan(trail.emit_timer)) trail.emit_timer = 0.0;
  }
  if (emptied) std::erase_if(trails, [](const trail_t& trail) { return trail.vertices.empty(); });
}

void model_skin_t::draw_pass(int32_t pass, const bool&) {
  IDirect3DDevice9* device = D3DDevice();
  if (pass != 6 || trails.empty() || device == nullptr) return;
  using graphic::render_state_guard_t;
  const graphic::fvf_guard_t format(kTrailFvf);
  const render_state_guard_t blending(D3DRS_ALPHABLENDENABLE, true);
  const render_state_guard_t source(D3DRS_SRCBLEND, uint32_t{D3DBLEND_SRCALPHA});
  const render_state_guard_t destination(D3DRS_DESTBLEND, uint32_t{D3DBLEND_INVSRCALPHA});
  const render_state_guard_t operation(D3DRS_BLENDOP, uint32_t{D3DBLENDOP_ADD});
  const render_state_guard_t depth_writes(D3DRS_ZWRITEENABLE, false);
  const render_state_guard_t fog(D3DRS_FOGENABLE, false);
  const render_state_guard_t culling(D3DRS_CULLMODE, uint32_t{D3DCULL_NONE});
  const graphic::texture_guard_t no_texture(0);
  D3DXMATRIX identity;
  D3DXMatrixIdentity(&identity);
  const graphic::transform_guard_t world_transform(D3DTS_WORLD, identity);
  const std::vector<uint16_t>& indices = trail_indices();
  for (const trail_t& trail : trails) {
    if (trail.triangles == 0 || indices.size() < 3 * size_t{trail.triangles}) continue;
    device->DrawIndexedPrimitiveUP(
        D3DPT_TRIANGLELIST, 0, static_cast<uint32_t>(trail.vertices.size()), trail.triangles,
        indices.data(), D3DFMT_INDEX16, trail.vertices.data(), sizeof(trail_vertex_t));
  }
}

}  // namespace orvane::battle
