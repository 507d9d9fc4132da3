// The renderer's global scene state, its reset by the first field map and its release by the last.
#include "scene/field/field_scene_state.h"

#include <cfloat>

#include "media/device/d3d_texture.h"
#include "scene/field/prepare_field_passes.h"

// Defines the globals that the field passes share, with two ways of clearing them.
// ReleaseFieldSceneResources frees the pass images, shadow map and material effect;
// ResetFieldSceneState does that first and then puts the mirror, feature mask, flags, hook and
// fade ray back to their starting values. Neither assigns the two lists, BlendLayerMax, ModelClock
// or DrawSelection.
std::vector<CFieldMap*> FieldMapList;
std::vector<CModel*> ModelList;
// The list must grow with kBlendKinds: an entry left out would start at 0, which reads as layer 0
// in use.
int32_t BlendLayerMax[kBlendKinds] = {-1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1,
                                      -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1,
                                      -1, -1, -1, -1, -1, -1, -1, -1, -1, -1};
double ModelClock = 0;
SDrawSelection DrawSelection;
KeptResource<D3DTexture> FieldTargets[FIELD_TARGET_COUNT];
uint32_t FieldFeatureMask = 0;
uint32_t FieldPassFlags = 0;
FieldDrawHookFunction FieldDrawHook = nullptr;
uintptr_t FieldDrawHookContext = 0;
KeptHolder<SShadowMap> TheShadowMap;
KeptHolder<NormalMapEffect> TheNormalMapEffect;
SMirrorState MirrorState;
D3DXVECTOR3 FadeRayStart{FLT_MAX, FLT_MAX, FLT_MAX};

D3DTexture* FieldTarget(EFieldTarget slot) { return FieldTargets[slot].Get(); }

void SetFieldTarget(EFieldTarget slot, D3DTexture* texture) {
  // No reference is added, as the slot takes over the caller's. The held texture is released
  // first, so putting the same one back needs a reference of its own.
  if (D3DTexture* held = FieldTargets[slot].Get()) held->Release();
  FieldTargets[slot].Keep(texture);
}

void ResetFieldSceneState() {
  ReleaseFieldSceneResources();
  ResetFieldPassPreparation();
  MirrorState = SMirrorState{};
  FieldFeatureMask = 0;
  FieldPassFlags = 0;
  FieldDrawHook = nullptr;
  FieldDrawHookContext = 0;
  FadeRayStart = D3DXVECTOR3{FLT_MAX, FLT_MAX, FLT_MAX};
}

void ReleaseFieldSceneResources() {
  for (int32_t slot = 0; slot < FIELD_TARGET_COUNT; ++slot)
    SetFieldTarget(static_cast<EFieldTarget>(slot), nullptr);
  TheShadowMap.Reset();
  TheNormalMapEffect.Reset();
}
