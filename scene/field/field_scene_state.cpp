// The renderer's global scene state, its reset by the first field map and its release by the last.
#include "scene/field/field_scene_state.h"

#include <cfloat>

#include "media/device/d3d_texture.h"
#include "scene/field/normal_map_effect.h"
#include "scene/field/shadow_map.h"

std::vector<CFieldMap*> FieldMapList;
std::vector<CModel*> ModelList;
int32_t BlendLayerMax[kBlendKinds] = {-1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1,
                                      -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1,
                                      -1, -1, -1, -1, -1, -1, -1, -1, -1, -1};
double ModelClock = 0;
SDrawSelection DrawSelection;
D3DTexture* FieldTargets[FIELD_TARGET_COUNT] = {};
uint32_t FieldFeatureMask = 0;
uint32_t FieldPassFlags = 0;
FieldDrawHookFunction FieldDrawHook = nullptr;
uintptr_t FieldDrawHookContext = 0;
std::unique_ptr<SShadowMap> TheShadowMap;
std::unique_ptr<NormalMapEffect> TheNormalMapEffect;
SMirrorState MirrorState;
D3DXVECTOR3 FadeRayStart{FLT_MAX, FLT_MAX, FLT_MAX};

void ResetFieldSceneState() {
  ReleaseFieldSceneResources();
  MirrorState = SMirrorState{};
  FieldFeatureMask = 0;
  FieldPassFlags = 0;
  FieldDrawHook = nullptr;
  FieldDrawHookContext = 0;
  FadeRayStart = D3DXVECTOR3{FLT_MAX, FLT_MAX, FLT_MAX};
}

void ReleaseFieldSceneResources() {
  for (D3DTexture*& target : FieldTargets) {
    if (target != nullptr) target->Release();
    target = nullptr;
  }
  TheShadowMap.reset();
  TheNormalMapEffect.reset();
}
