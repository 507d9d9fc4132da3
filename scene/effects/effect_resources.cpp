// The resource lists of effects.
#include "scene/effects/effect_resources.h"

#include <string>

#include "media/device/d3d_texture.h"
#include "media/mesh/d3d_object.h"
#include "platform/d3dx/d3dx_tex.h"
#include "scene/effects/effect_texture.h"

// Collects textures and models in two lists, each entry holding one count that `Clear` gives back.
EffectResources g_effectResources;

bool EffectResources::AddTexture(const char* name) {
  const std::string path = EffectTexturePath(name);
  if (path.empty()) return false;
  const EffectTextureReduction reduction;
  D3DTexture* texture = nullptr;
  if (FAILED(D3D_LoadTexture(path.c_str(), &texture, kLoadAlwaysNew, 0,
                             ChooseEffectTextureFormat(path.c_str()), D3DX_DEFAULT, D3DPOOL_MANAGED,
                             0)))
    return false;
  // Kept only after a successful load, because `Clear` calls `Release` on every entry without a
  // null check.
  textures.push_back(texture);
  return true;
}

void EffectResources::Clear() {
  for (D3DTexture* texture : textures) texture->Release();
  for (D3DObject* model : models) model->Release();
  // Emptying the lists makes a second `Clear`, such as the destructor's, release nothing twice.
  textures.clear();
  models.clear();
}
