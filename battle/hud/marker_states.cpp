/*
 * Sets Direct3D 9 device states for the length of a scope and loads the marker textures. The two
 * state classes are built from guard members, constructed in declaration order and destroyed in
 * reverse, so stage_modulate_t, declared last, is set last and restored first. An object of either
 * class must live across the draws that need it.
 */
#include "battle/hud/marker_states.h"

#include <mutex>

#include "core/path_table.h"
#include "media/device/d3d_application.h"
#include "media/device/device_helpers.h"
#include "media/graphic/blend_presets.h"
#include "menu2/full_size_textures.h"

namespace orvane::battle {

marker_states_t::marker_states_t(bool depth_test, uint32_t fvf)
    : lighting_(D3DRS_LIGHTING, false),
      fog_(D3DRS_FOGENABLE, false),
      cull_(D3DRS_CULLMODE, static_cast<uint32_t>(D3DCULL_NONE)),
      alpha_blend_(D3DRS_ALPHABLENDENABLE, true),
      z_(D3DRS_ZENABLE, depth_test),
      z_write_(D3DRS_ZWRITEENABLE, false),
      fvf_(fvf) {}

namespace {

constexpr std::array<D3DTEXTURESTAGESTATETYPE, 6> kStageStates{D3DTSS_COLOROP,   D3DTSS_COLORARG1,
                                                               D3DTSS_COLORARG2, D3DTSS_ALPHAOP,
                                                               D3DTSS_ALPHAARG1, D3DTSS_ALPHAARG2};

}  // namespace

stage_modulate_t::stage_modulate_t() {
  IDirect3DDevice9* device = D3DDevice();
  if (device == nullptr) return;
  // One failed read makes this false and skips the remaining reads; the destructor then restores
  // nothing rather than write back a partly filled array.
  saved_ok_ = true;
  for (size_t i = 0; i < kStageStates.size(); ++i)
    saved_ok_ =
        saved_ok_ && SUCCEEDED(device->GetTextureStageState(0, kStageStates[i], &saved_[i]));
  // Must follow the loop, or the saved values would be the new ones.
  SetTextureTimesDiffuse();
}

stage_modulate_t::~stage_modulate_t() {
  IDirect3DDevice9* device = D3DDevice();
  if (!saved_ok_ || device == nullptr) return;
  for (size_t i = 0; i < kStageStates.size(); ++i)
    device->SetTextureStageState(0, kStageStates[i], saved_[i]);
}

layer_states_t::layer_states_t()
    : blend_(*graphic::default_blend()),
      texture_(0, static_cast<IDirect3DBaseTexture9*>(nullptr)),
      fvf_(0x144) {}

std::shared_ptr<graphic::texture_t> load_interface_texture(const char* file) {
  // Held until return, so building the path and loading the texture both happen under the graphics
  // lock.
  std::lock_guard lock(GraphicsLock());
  const FullSizeTextures full_size;
  const char* path = BuildPath(PathKey::kBitmap, file);
  auto texture = graphic::make_shared_file_texture(path != nullptr ? path : file);
  texture->load();
  return texture;
}

}  // namespace orvane::battle
