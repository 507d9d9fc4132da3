// The per-frame preparation of the field passes' targets, images, shadow map and material effect.
#include "scene/field/prepare_field_passes.h"

#include <cfloat>

#include "core/launch_settings.h"
#include "core/path_table.h"
#include "core/settings.h"
#include "media/device/d3d_application.h"
#include "media/device/d3d_effect.h"
#include "media/device/d3d_texture.h"
#include "platform/d3dx/d3dx_image.h"
#include "scene/field/field_map.h"
#include "scene/field/field_pass_plan.h"
#include "scene/field/field_scene_state.h"
#include "scene/field/hierarchy_walk.h"
#include "scene/field/mesh_utilities.h"

namespace {

constexpr uint32_t kShadowFeatures = kFeatureShadowCast | kFeatureShadowReceive;

// The base size of the previous frame: a new one makes the shadow map anew.
uint32_t LastPassBaseSize = 0;
// An effect that failed to load is not tried again (its compiler text is logged once) until the
// scene state is reset.
bool ShadowEffectFailed = false;
bool NormalMapEffectFailed = false;

// Loads a field image ("mesh\map\<name>") into its slot when the feature is set, the name given
// and the slot empty; a failure drops the feature.
void LoadFieldImage(EFieldTarget slot, const std::string& name, uint32_t feature) {
  if ((FieldFeatureMask & feature) == 0 || name.empty() || FieldTarget(slot) != nullptr) return;
  char path[kPathBufferSize];
  D3DTexture* image = nullptr;
  if (BuildPathTo(PathKey::kMapMesh, path, name.c_str()) == nullptr ||
      FAILED(D3D_LoadTexture(path, &image, 0, 0, D3DFMT_UNKNOWN, D3DX_FILTER_NONE, D3DPOOL_MANAGED,
                             0))) {
    FieldFeatureMask &= ~feature;
    return;
  }
  SetFieldTarget(slot, image);
}

// Keeps the slot's target when it has the size, else makes it anew in the back buffer's format; a
// failure drops the feature.
void KeepTarget(EFieldTarget slot, const char* name, uint32_t width, uint32_t height,
                uint32_t feature) {
  const D3DTexture* held = FieldTarget(slot);
  if (held != nullptr && held->width == width && held->height == height) return;
  SetFieldTarget(slot, nullptr);
  D3DTexture* target = nullptr;
  if (FAILED(D3D_CreateTexture(&target, width, height, D3DUSAGE_RENDERTARGET,
                               TheD3DApplication->presentParameters.BackBufferFormat,
                               D3DPOOL_DEFAULT))) {
    FieldFeatureMask &= ~feature;
    return;
  }
  target->name = name;
  SetFieldTarget(slot, target);
}

void PrepareReflection(const SFieldEnv& environment, int32_t level, uint32_t side) {
  if (level != 0 && (FieldFeatureMask & kFeatureReflect) != 0) {
    LoadFieldImage(FIELD_TARGET_SKY, environment.skyName, kFeatureSky);
    KeepTarget(FIELD_TARGET_REFLECT, "REFLECT", side, side, kFeatureReflect);
  }
  if (level == 0 || (FieldFeatureMask & kFeatureReflect) == 0) {
    SetFieldTarget(FIELD_TARGET_SKY, nullptr);
    SetFieldTarget(FIELD_TARGET_REFLECT, nullptr);
  }
}

void PrepareUnderWater(int32_t level, uint32_t side) {
  if (level != 0 && (FieldFeatureMask & kFeatureUnder) != 0)
    KeepTarget(FIELD_TARGET_UNDER, "UNDER", side, side, kFeatureUnder);
  else
    SetFieldTarget(FIELD_TARGET_UNDER, nullptr);
}

void PrepareGlare(const SFieldEnv& environment, const SFieldDeviceFacts& device, uint32_t side) {
  const bool glareEnable = Settings.GlareEnable != 0;
  if (environment.glareDirections != 0 && environment.glareSteps != 0) {
    if (glareEnable) {
      KeepTarget(FIELD_TARGET_SCENE, "SCENE", device.backWidth, device.backHeight, kFeatureGlare);
      KeepTarget(FIELD_TARGET_GLARE, "GLARE", side, side, kFeatureGlare);
    }
  } else {
    FieldFeatureMask &= ~kFeatureGlare;
  }
  if (!glareEnable || (FieldFeatureMask & kFeatureGlare) == 0) {
    SetFieldTarget(FIELD_TARGET_SCENE, nullptr);
    SetFieldTarget(FIELD_TARGET_GLARE, nullptr);
  }
}

// Whether the subset's receiving surface bounds the shadow: an extended, receiving subset of an
// opaque or alpha-tested kind.
bool BoundsShadow(const SSubsetDraw& record) {
  if (record.material == nullptr || (record.flags & MEF_RECEIVER) == 0) return false;
  switch (record.blend) {
    case MDLBLEND_COPY:
    case MDLBLEND_MASK:
    case MDLBLEND_COPYM:
    case MDLBLEND_COPYA:
    case MDLBLEND_ANTI: return true;
    default: return false;
  }
}

struct SReceiverBox {
  D3DXVECTOR3 minimum{FLT_MAX, FLT_MAX, FLT_MAX};
  D3DXVECTOR3 maximum{-FLT_MAX, -FLT_MAX, -FLT_MAX};
};

int32_t AddReceiver(void*, D3DObjFrame*, D3DObjMeshContainer* container, SSubsetDraw* record,
                    void* context) {
  if (record == nullptr || !BoundsShadow(*record)) return 1;
  auto* box = static_cast<SReceiverBox*>(context);
  D3DObjMeshContainer::UpdateSkin(container);  // a skin is brought up to date where it is read
  D3DXVECTOR3 low, high;
  if (SUCCEEDED(ComputeIndexedBox(container->MeshData.pMesh, record->vertices, &low, &high))) {
    IncludeInBox(low, &box->minimum, &box->maximum);
    IncludeInBox(high, &box->minimum, &box->maximum);
  }
  return 1;
}

// The box of the map model's receiving subsets, in model space.
SReceiverBox ReceiverBox(CFieldMap* map) {
  SReceiverBox box;
  if (map != nullptr && map->model != nullptr && map->model->object != nullptr)
    WalkHierarchy(map->model, map->model->object->rootFrame, AddReceiver, &box);
  return box;
}

// A new shadow map of the side with its effect and receiver box; null when one cannot be made.
std::unique_ptr<SShadowMap> MakeShadowMap(CFieldMap* map, uint32_t side) {
  if (ShadowEffectFailed) return nullptr;
  auto shadow = std::make_unique<SShadowMap>();
  const char* path = BuildPath(PathKey::kShader, "ShadowMap");
  if (path == nullptr || FAILED(D3D_LoadEffect(&shadow->effect, path))) {
    ShadowEffectFailed = true;
    return nullptr;
  }
  if (FAILED(CreateShadowMap(shadow.get(), side, side))) return nullptr;
  const SReceiverBox box = ReceiverBox(map);
  shadow->sceneMin = box.minimum;
  shadow->sceneMax = box.maximum;
  return shadow;
}

void PrepareShadowMap(const SFieldEnv& environment, CFieldMap* map, const SFieldPassSizes& sizes,
                      bool baseChanged) {
  if (environment.shadowMapStrength == 0) FieldFeatureMask &= ~kShadowFeatures;
  if (Settings.ShadowEnable == 0 || (FieldFeatureMask & kShadowFeatures) == 0) {
    TheShadowMap.Reset();
    return;
  }
  if (TheShadowMap.Get() == nullptr || baseChanged) {
    TheShadowMap.Reset();
    TheShadowMap.Reset(MakeShadowMap(map, sizes.shadow));
    if (TheShadowMap.Get() == nullptr) {
      FieldFeatureMask &= ~kShadowFeatures;
      return;
    }
  }
  TheShadowMap.Get()->strength = environment.shadowMapStrength;
  TheShadowMap.Get()->bias = environment.shadowMapBias;
}

void PrepareNormalMapEffect() {
  const bool needed = (Settings.BumpEnable != 0 && (FieldFeatureMask & kFeatureNormalMap) != 0) ||
                      TheShadowMap.Get() != nullptr;
  if (!needed) {
    TheNormalMapEffect.Reset();
    return;
  }
  if (TheNormalMapEffect.Get() == nullptr) {
    auto holder = std::make_unique<NormalMapEffect>();
    const char* path = NormalMapEffectFailed ? nullptr : BuildPath(PathKey::kShader, "NormalMap");
    if (path == nullptr || FAILED(LoadNormalMapEffect(holder.get(), path))) {
      NormalMapEffectFailed = true;
      FieldFeatureMask &= ~kFeatureNormalMap;
      return;
    }
    TheNormalMapEffect.Reset(std::move(holder));
  }
  if (ID3DXEffect* effect = TheNormalMapEffect.Get()->effect->effect)
    effect->SetMatrix("mP", &TheD3DApplication->projection);
}

}  // namespace

void ResetFieldPassPreparation() {
  LastPassBaseSize = 0;
  ShadowEffectFailed = false;
  NormalMapEffectFailed = false;
}

void PrepareFieldPasses(const SFieldEnv& environment, CFieldMap* map) {
  const SFieldDeviceFacts device = CurrentFieldDeviceFacts();
  const int32_t level = FieldReflectLevel(Settings.BumpEnable, Settings.ReflectLevel);
  const SFieldPassSizes sizes = FieldPassSizes(device, level, LaunchSettings.FieldReduce);
  const bool baseChanged = sizes.base != LastPassBaseSize;
  LastPassBaseSize = sizes.base;
  FieldFeatureMask = PruneFieldFeatures(FieldFeatureMask, device);
  PrepareReflection(environment, level, sizes.reflect);
  PrepareUnderWater(level, sizes.under);
  PrepareGlare(environment, device, sizes.glare);
  LoadFieldImage(FIELD_TARGET_BACKGROUND, environment.bgImage, kFeatureBackground);
  PrepareShadowMap(environment, map, sizes, baseChanged);
  PrepareNormalMapEffect();
}
