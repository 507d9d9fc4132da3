// Loading the guild hall's own pictures.
#include "guild/guild_texture.h"

#include "core/path_table.h"
#include "media/device/d3d_texture.h"
#include "platform/d3dx/d3dx_image.h"

namespace pellix {

// Builds a bitmap path from the name and loads the picture unfiltered into the managed pool, with
// null for a failed path or load.
std::shared_ptr<D3DTexture> LoadGuildTexture(const char* name) {
  D3DTexture* texture = nullptr;
  const char* path = BuildPath(PathKey::kBitmap, name);
  if (path == nullptr ||
      FAILED(D3D_LoadTexture(path, &texture, 0, 0, D3DFMT_UNKNOWN, D3DX_FILTER_NONE,
                             D3DPOOL_MANAGED, 0)) ||
      texture == nullptr)
    return nullptr;
  // The texture is reference counted, so the last owner must call Release, not delete.
  return std::shared_ptr<D3DTexture>(texture, [](D3DTexture* t) { t->Release(); });
}

}  // namespace pellix
