// The scene pass of a field frame: base states, clear and background, and the model groups.
#include "scene/field/draw_field_map.h"

#include "core/path_table.h"
#include "media/device/d3d_application.h"
#include "media/device/d3d_texture.h"
#include "platform/d3dx/d3dx_image.h"
#include "scene/field/field_background.h"
#include "scene/field/field_map.h"
#include "scene/field/field_scene_state.h"
#include "scene/field/mesh_utilities.h"
#include "scene/field/model_draw_groups.h"

namespace {

constexpr uint32_t kBackgroundFeature = 0x01000000;
constexpr uint32_t kShownGroups = 9;  // plain and see-through subsets
constexpr uint32_t kAlphaReference = 0x60;

void SetBaseStates(IDirect3DDevice9* device) {
  device->SetSamplerState(0, D3DSAMP_ADDRESSU, D3DTADDRESS_WRAP);
  device->SetSamplerState(0, D3DSAMP_ADDRESSV, D3DTADDRESS_WRAP);
  device->SetRenderState(D3DRS_ALPHABLENDENABLE, FALSE);
  device->SetRenderState(D3DRS_ALPHATESTENABLE, FALSE);
  device->SetRenderState(D3DRS_ALPHAFUNC, D3DCMP_GREATEREQUAL);
  device->SetRenderState(D3DRS_ALPHAREF, kAlphaReference);
  device->SetRenderState(D3DRS_ZENABLE, TRUE);
  device->SetTextureStageState(0, D3DTSS_COLOROP, D3DTOP_MODULATE);
  device->SetTextureStageState(0, D3DTSS_ALPHAOP, D3DTOP_MODULATE);
  device->SetTextureStageState(1, D3DTSS_COLOROP, D3DTOP_DISABLE);
  device->SetTextureStageState(1, D3DTSS_ALPHAOP, D3DTOP_DISABLE);
  for (uint32_t stage = 0; stage < 2; ++stage) {
    device->SetTextureStageState(stage, D3DTSS_COLORARG1, D3DTA_TEXTURE);
    device->SetTextureStageState(stage, D3DTSS_COLORARG2, D3DTA_CURRENT);
    device->SetTextureStageState(stage, D3DTSS_ALPHAARG1, D3DTA_TEXTURE);
    device->SetTextureStageState(stage, D3DTSS_ALPHAARG2, D3DTA_CURRENT);
  }
}

bool CallHook(int32_t code, CFieldMap* map) {
  return FieldDrawHook == nullptr || FieldDrawHook(code, FieldPassFlags, map);
}

// Opaque kinds first, then the alpha-tested ones with both faces, then alpha subsets far to near.
void DrawModelGroups(IDirect3DDevice9* device, CFieldMap* map) {
  device->SetRenderState(D3DRS_CULLMODE, D3DCULL_CCW);
  device->SetRenderState(D3DRS_ZWRITEENABLE, TRUE);
  device->SetRenderState(D3DRS_ZFUNC, D3DCMP_LESSEQUAL);
  device->SetRenderState(D3DRS_SRCBLEND, D3DBLEND_ONE);
  device->SetRenderState(D3DRS_DESTBLEND, D3DBLEND_ZERO);
  DrawBlendGroup(map, kShownGroups, MDLBLEND_COPY, kAllLayers);
  device->SetRenderState(D3DRS_CULLMODE, D3DCULL_NONE);
  device->SetRenderState(D3DRS_ALPHATESTENABLE, TRUE);
  DrawBlendGroup(map, kShownGroups, MDLBLEND_MASK, kAllLayers);
  DrawBlendGroup(map, kShownGroups, MDLBLEND_ANTI, kAllLayers);
  device->SetRenderState(D3DRS_ALPHATESTENABLE, FALSE);
  device->SetRenderState(D3DRS_ALPHABLENDENABLE, TRUE);
  device->SetRenderState(D3DRS_SRCBLEND, D3DBLEND_SRCALPHA);
  device->SetRenderState(D3DRS_DESTBLEND, D3DBLEND_INVSRCALPHA);
  device->SetRenderState(D3DRS_ZWRITEENABLE, FALSE);
  DrawSortedBlendGroup(map, kShownGroups, MDLBLEND_ALPHA, kAllLayers);
  device->SetRenderState(D3DRS_ALPHABLENDENABLE, FALSE);
  device->SetRenderState(D3DRS_ZWRITEENABLE, TRUE);
  device->SetRenderState(D3DRS_CULLMODE, D3DCULL_CCW);
}

}  // namespace

void LoadFieldBackgroundImage(const SFieldEnv& environment) {
  D3DTexture*& slot = FieldTargets[FIELD_TARGET_BACKGROUND];
  if ((FieldFeatureMask & kBackgroundFeature) == 0 || environment.bgImage.empty() ||
      slot != nullptr)
    return;
  char path[kPathBufferSize];
  if (BuildPathTo(PathKey::kMapMesh, path, environment.bgImage.c_str()) == nullptr ||
      FAILED(D3D_LoadTexture(path, &slot, 0, 0, D3DFMT_UNKNOWN, D3DX_FILTER_NONE, D3DPOOL_MANAGED,
                             0))) {
    slot = nullptr;
    FieldFeatureMask &= ~kBackgroundFeature;
  }
}

int32_t DrawFieldMap(const SFieldEnv* environment, const RECT* rect, CFieldMap* map) {
  IDirect3DDevice9* device = D3DDevice();
  if (device == nullptr) return 0;
  if (map == nullptr && !FieldMapList.empty()) map = FieldMapList.front();
  const SFieldEnv fallback;
  const SFieldEnv& env = environment != nullptr ? *environment : fallback;
  if (environment != nullptr) LoadFieldBackgroundImage(env);
  const D3DPRESENT_PARAMETERS& buffer = TheD3DApplication->presentParameters;
  const RECT whole{0, 0, static_cast<LONG>(buffer.BackBufferWidth),
                   static_cast<LONG>(buffer.BackBufferHeight)};
  const RECT& area = rect != nullptr ? *rect : whole;

  SetBaseStates(device);
  SetDeviceViewport(&area, 0, 1);
  DrawFieldBackground(env, area);
  FieldPassFlags = 0;
  if (CallHook(kHookPassStart, map)) DrawModelGroups(device, map);
  FieldPassFlags = 0;
  CallHook(kHookFieldDone, nullptr);
  return 0;
}
