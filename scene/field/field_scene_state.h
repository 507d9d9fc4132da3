// The renderer's global scene state that every field pass shares: the field-map and model lists,
// the highest layer of each blend kind, the model clock, the draw selection, the pass images, the
// feature mask and pass flags, the draw hook, the shadow map, the material effect and the mirror.
#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "media/device/resource_generation.h"
#include "media/mesh/d3d_object.h"
#include "platform/d3dx/d3dx_math.h"
#include "scene/field/kept_holder.h"
#include "scene/field/normal_map_effect.h"
#include "scene/field/shadow_map.h"
#include "scene/field/subset_draw.h"

class CFieldMap;
class CModel;
class D3DTexture;
struct SSortEntry;

// The layer number that asks a group for every layer.
inline constexpr int32_t kAllLayers = 0x7FFFFFFF;

// The slots of `FieldTargets`.
enum EFieldTarget : int32_t {
  FIELD_TARGET_BACKGROUND = 0,
  FIELD_TARGET_REFLECT = 1,
  FIELD_TARGET_UNDER = 2,
  FIELD_TARGET_SKY = 3,
  FIELD_TARGET_SCENE = 4,
  FIELD_TARGET_GLARE = 5,
  FIELD_TARGET_COUNT = 6,
};

// The features every loaded field offers: background and sky images, glare and both shadow passes.
inline constexpr uint32_t kFieldLoadFeatures = 0x3B000000;

// The codes the draw hook gets beside the blend kinds: before the first model group of a pass, and
// once after the whole field.
inline constexpr int32_t kHookPassStart = 32;
inline constexpr int32_t kHookFieldDone = 5;

// What a group draws, and what update callbacks are handed.
struct SDrawSelection {
  int32_t blend = 0;
  int32_t layer = 0;
  uint32_t mask = 0;
  CFieldMap* map = nullptr;                     // plain groups and update callbacks
  std::vector<SSortEntry>* sortList = nullptr;  // sorted groups
  double animationStep = 0;
};

struct SMirrorState {
  D3DXVECTOR3 top{0, 0, 0};
  D3DXVECTOR3 bottom{0, 0, 0};
  D3DXVECTOR3 normal{0, 0, 0};
  D3DXPLANE plane{0, 0, 0, 0};
};

// Called between the model groups of a pass; false ends the pass.
using FieldDrawHookFunction = bool (*)(int32_t code, uint32_t passFlags, CFieldMap* map);

extern std::vector<CFieldMap*> FieldMapList;
extern std::vector<CModel*> ModelList;
// The highest layer of each blend kind over every model; -1 where no model uses the kind.
extern int32_t BlendLayerMax[kBlendKinds];
extern double ModelClock;
extern SDrawSelection DrawSelection;
// The pass images and targets, kept across frames: a slot reads empty once the device's wholesale
// release has taken its texture.
extern KeptResource<D3DTexture> FieldTargets[FIELD_TARGET_COUNT];
extern uint32_t FieldFeatureMask;
extern uint32_t FieldPassFlags;
extern FieldDrawHookFunction FieldDrawHook;
extern uintptr_t FieldDrawHookContext;
extern KeptHolder<SShadowMap> TheShadowMap;
extern KeptHolder<NormalMapEffect> TheNormalMapEffect;
extern SMirrorState MirrorState;
extern D3DXVECTOR3 FadeRayStart;

// The slot's texture, null when empty.
D3DTexture* FieldTarget(EFieldTarget slot);
// The slot takes the texture's reference (null: empties it); the texture it held is released.
void SetFieldTarget(EFieldTarget slot, D3DTexture* texture);

// What the first field map does: every field of the state above except the two lists, the layer
// table and the clock back at rest.
void ResetFieldSceneState();
// What the last field map does: the pass images, the shadow map and the material effect freed.
void ReleaseFieldSceneResources();
