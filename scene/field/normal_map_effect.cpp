// `NormalMapEffect`: loading the material effect into its holder.
#include "scene/field/normal_map_effect.h"

#include "media/device/d3d_effect.h"

NormalMapEffect::~NormalMapEffect() {
  if (effect != nullptr) effect->Release();
}

HRESULT LoadNormalMapEffect(NormalMapEffect* holder, const char* path) {
  if (holder->effect != nullptr) holder->effect->Release();
  holder->effect = D3D_FindEffect(path);
  if (holder->effect != nullptr) {
    holder->effect->AddRef();
    return S_OK;
  }
  return D3D_LoadEffect(&holder->effect, path);
}
