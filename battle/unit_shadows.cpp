// The units' round ground shadows: one textured quad per unit just above the ground, darkening it
// by reverse subtraction, or by multiplying twice where the device has no blend operations.
#include <algorithm>

#include "battle/field/drawable.h"
#include "battle/units.h"
#include "core/path_table.h"
#include "media/device/d3d_application.h"
#include "media/graphic/blend_presets.h"
#include "media/graphic/render_guards.h"
#include "platform/d3dx/d3dx_image.h"
#include "services/battle_units.h"

namespace orvane::battle {

namespace {

constexpr float kShadowHeight = 0.05f;
constexpr uint32_t kShadowFvf = D3DFVF_XYZ | D3DFVF_DIFFUSE | D3DFVF_TEX1;
constexpr size_t kSubtractPreset = 6;  // SRCALPHA, ONE, REVSUBTRACT
constexpr size_t kMultiplyPreset = 8;  // ZERO, SRCCOLOR, ADD
// 16-bit indices reach 65,536 vertices: four per quad, so draws go in runs of this many quads.
constexpr size_t kRunQuads = 16384;
constexpr uint16_t kQuadPattern[6] = {0, 2, 1, 1, 2, 3};

static_assert(sizeof(units_t::shadow_vertex_t) == 24);

bool load_shadow_texture(units_t::shadows_t& shadows) {
  if (shadows.texture != nullptr) return true;
  const char* path = BuildPath(PathKey::kBitmap, "shadow");
  if (path == nullptr || FAILED(D3D_LoadTexture(path, &shadows.texture, 0, 0, D3DFMT_UNKNOWN,
                                                D3DX_FILTER_NONE, D3DPOOL_MANAGED, 0))) {
    shadows.texture = nullptr;
    return false;
  }
  return true;
}

bool device_blends_by_operation(IDirect3DDevice9& device) {
  D3DCAPS9 caps{};
  return SUCCEEDED(device.GetDeviceCaps(&caps)) &&
         (caps.PrimitiveMiscCaps & D3DPMISCCAPS_BLENDOP) != 0;
}

// Grows the arrays to `count` quads; a new quad is white and opaque, and its indices repeat the
// quad pattern (twice when the multiply is drawn twice), numbered within its run.
void grow(units_t::shadows_t& shadows, size_t count, size_t indices_per_quad) {
  for (size_t quad = shadows.alphas.size(); quad < count; ++quad) {
    const auto first = static_cast<uint16_t>(4 * (quad % kRunQuads));
    for (size_t i = 0; i < indices_per_quad; ++i)
      shadows.indices.push_back(static_cast<uint16_t>(first + kQuadPattern[i % 6]));
    for (const auto& [u, v] : {std::pair{0.0f, 0.0f}, {1.0f, 0.0f}, {0.0f, 1.0f}, {1.0f, 1.0f}})
      shadows.vertices.push_back({0, kShadowHeight, 0, 0xFFFFFFFF, u, v});
    shadows.alphas.push_back(0xFF);
  }
}

void place_quad(units_t::shadows_t& shadows, size_t quad, const unit_t& unit) {
  const field::drawable_t* skin = BattleUnitsServices().skin_drawable(unit);
  const D3DXVECTOR3 at = skin != nullptr ? skin->position : D3DXVECTOR3(0, 0, 0);
  const float s = skin != nullptr ? unit.body.shadow_size : 0.0f;
  units_t::shadow_vertex_t* v = &shadows.vertices[4 * quad];
  const float xs[4] = {at.x - s, at.x + s, at.x - s, at.x + s};
  const float zs[4] = {at.z - s, at.z - s, at.z + s, at.z + s};
  for (int i = 0; i < 4; ++i) {
    v[i].x = xs[i];
    v[i].y = kShadowHeight;
    v[i].z = zs[i];
  }
  const int32_t alpha = unit.body.shadow_alpha;
  if (alpha == shadows.alphas[quad]) return;
  shadows.alphas[quad] = alpha;
  const D3DCOLOR colour = static_cast<D3DCOLOR>(alpha) << 24 | 0xFFFFFF;
  for (int i = 0; i < 4; ++i) v[i].colour = colour;
}

void draw_quads(IDirect3DDevice9& device, const units_t::shadows_t& shadows, size_t count,
                size_t indices_per_quad) {
  for (size_t first = 0; first < count; first += kRunQuads) {
    const size_t quads = std::min(kRunQuads, count - first);
    device.DrawIndexedPrimitiveUP(D3DPT_TRIANGLELIST, 0, static_cast<uint32_t>(4 * quads),
                                  static_cast<uint32_t>(quads * indices_per_quad / 3),
                                  shadows.indices.data() + first * indices_per_quad, D3DFMT_INDEX16,
                                  shadows.vertices.data() + 4 * first,
                                  sizeof(units_t::shadow_vertex_t));
  }
}

}  // namespace

void draw_unit_shadows(units_t& units) {
  if (units.depth() > 0) return;
  const units_iteration_t iteration(units);
  const units_t::vector_t& list = units.units();
  IDirect3DDevice9* device = D3DDevice();
  units_t::shadows_t& shadows = units.shadows();
  if (list.empty() || device == nullptr || !load_shadow_texture(shadows)) return;
  if (shadows.blend_operations < 0) shadows.blend_operations = device_blends_by_operation(*device);
  const bool subtract = shadows.blend_operations != 0;
  const size_t indices_per_quad = subtract ? 6 : 12;
  grow(shadows, list.size(), indices_per_quad);
  for (size_t quad = 0; quad < list.size(); ++quad) place_quad(shadows, quad, *list[quad]);

  const graphic::texture_guard_t texture(0, shadows.texture);
  const graphic::fvf_guard_t format(kShadowFvf);
  const graphic::blend_guard_t blend(
      *graphic::blend_presets()[subtract ? kSubtractPreset : kMultiplyPreset]);
  const graphic::render_state_guard_t alpha_blend(D3DRS_ALPHABLENDENABLE, true);
  const graphic::render_state_guard_t depth(D3DRS_ZENABLE, true);
  const graphic::render_state_guard_t depth_write(D3DRS_ZWRITEENABLE, false);
  const graphic::render_state_guard_t fog(D3DRS_FOGENABLE, false);
  // The quads carry no normals: lit, their colour would be the scene's ambient light.
  const graphic::render_state_guard_t lighting(D3DRS_LIGHTING, false);
  draw_quads(*device, shadows, list.size(), indices_per_quad);
}

}  // namespace orvane::battle
