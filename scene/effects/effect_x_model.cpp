// The effect-owned .x model.
#include "scene/effects/effect_x_model.h"

#include <algorithm>
#include <memory>

#include "core/path_table.h"
#include "scene/field/field_map.h"
#include "scene/field/mesh_utilities.h"
#include "scene/field/model_hierarchy.h"

namespace {

// The largest finite float. A box that starts with its low corner here and its high corner at the
// negative is inside out, so the first point included sets both.
constexpr float kFarthest = 3.4028235e38f;

D3DObjFrame* RootFrame(const CFieldMap* map) {
  if (map == nullptr || map->model == nullptr || map->model->object == nullptr) return nullptr;
  return map->model->object->rootFrame;
}

}  // namespace

bool EffectXModel::Load() {
  char path[kPathBufferSize];
  if (BuildPathTo(PathKey::kMesh, path, "effect\\obj033") == nullptr) return false;
  // Gives up a model from an earlier call before the pointer is overwritten.
  Release();
  model = new CFieldMap();
  const std::unique_ptr<CXFileExtend> extension = LoadModelExtension(path);
  if (CFieldMap::Load(model, path, extension.get(), nullptr, false) == nullptr) {
    Release();
    return false;
  }
  boundsMin = D3DXVECTOR3(kFarthest, kFarthest, kFarthest);
  boundsMax = D3DXVECTOR3(-kFarthest, -kFarthest, -kFarthest);
  VisitModelContainers(RootFrame(model), [&](D3DObjFrame* frame, D3DObjMeshContainer* c) {
    const D3DXMATRIX world = ContainerWorld(frame, c);
    D3DXVECTOR3 low, high;
    // A container whose box cannot be computed adds nothing to the bounds; when none can, they
    // stay inside out.
    if (SUCCEEDED(ComputeMeshBox(c->SourceMesh(), &world, &low, &high))) {
      IncludeInBox(low, &boundsMin, &boundsMax);
      IncludeInBox(high, &boundsMin, &boundsMax);
    }
    return S_OK;
  });
  return true;
}

void EffectXModel::SetAlpha(float a) {
  // Both entries must match to skip the walk over the meshes; this early return also leaves
  // `curve` as it was.
  if (alpha[0] == a && alpha[1] == a) return;
  alpha[0] = alpha[1] = a;
  curve = nullptr;
  ApplyAlpha(a);
}

void EffectXModel::ApplyAlpha(float a) {
  // The clamp comes before the cast, which cuts the fraction off: 0.5 gives 127.5 and so 127, and
  // 1.2 gives 306, held to 255.
  const auto byte = static_cast<int32_t>(std::clamp(a * 255, 0.0f, 255.0f));
  VisitModelContainers(RootFrame(model), [byte](D3DObjFrame*, D3DObjMeshContainer* c) {
    D3DObjMeshContainer::SetAlpha(c, byte);
    return S_OK;
  });
}

void EffectXModel::Release() {
  if (model != nullptr) model->Release();
  model = nullptr;
}
