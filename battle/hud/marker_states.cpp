#include "battle/hud/marker_states.h"

#include <mutex>

#include "core/path_table.h"
#include "media/device/d3d_application.h"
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

std::shared_ptr<graphic::texture_t> load_interface_texture(const char* file) {
  std::lock_guard lock(GraphicsLock());
  const FullSizeTextures full_size;
  const char* path = BuildPath(PathKey::kBitmap, file);
  auto texture = graphic::make_shared_file_texture(path != nullptr ? path : file);
  texture->load();
  return texture;
}

}  // namespace orvane::battle
