// `CModel`: construction and teardown in the model list, loading with sharing by file name,
// placing, advancing, and the per-kind layer table over all models.
#include "scene/field/model.h"

#include <algorithm>
#include <cfloat>
#include <new>
#include <string>

#include "core/log.h"
#include "media/graphic/render_guards.h"
#include "media/mesh/d3d_object_frame.h"
#include "platform/fs/paths.h"
#include "scene/field/bind_subset_material.h"
#include "scene/field/field_scene_state.h"
#include "scene/field/mesh_utilities.h"
#include "scene/field/model_hierarchy.h"
#include "scene/field/model_subsets.h"

CModel::CModel() {
  D3DXMatrixIdentity(&world);
  D3DXMatrixIdentity(&local);
  ModelList.push_back(this);
}

CModel::~CModel() {
  DropObject();
  ModelList.erase(std::remove(ModelList.begin(), ModelList.end(), this), ModelList.end());
  RebuildBlendLayers();
}

int32_t CModel::Release() {
  const int32_t left = --count;
  if (left <= 0) delete this;
  return left;
}

void CModel::DropObject() {
  if (object == nullptr) return;
  ReleaseSubsetRecords(object);
  object->Release();  // the last reference frees the bounds with the object
  object = nullptr;
}

namespace {

// A loaded object of that file name, shared or, for a clone or an animated object, duplicated.
D3DObject* TakeLoadedObject(D3DObject* found, bool clone) {
  if (!clone && found->controller == nullptr) {
    found->AddRef();
    return found;
  }
  D3DObject* copy = D3DObject::Duplicate(found);
  if (copy != nullptr) {
    copy->userCallback = nullptr;
    copy->userContext = nullptr;
  }
  return copy;
}

HRESULT LoadObject(const char* path, bool clone, D3DObject** out) {
  const std::string name(platform::LastComponent(path));
  if (D3DObject* found = D3D_FindObject(name.c_str()); found != nullptr) {
    *out = TakeLoadedObject(found, clone);
    return *out != nullptr ? S_OK : E_FAIL;
  }
  const HRESULT hr = D3DObject::Load(path, out);
  if (FAILED(hr)) return hr;
  return *out != nullptr ? S_OK : E_FAIL;
}

// The first preparation of an object: its frames composed at rest and a bounds record made and
// filled from its containers.
HRESULT PrepareObject(CModel* model, D3DObject* object, SModelLoadContext* context) {
  object->AdvanceTime(0);
  D3DXMatrixIdentity(&object->worldTransform);
  D3DObjFrame::UpdateMatrices(object->rootFrame, &object->worldTransform);
  object->bounds.reset(new (std::nothrow) SModelBounds);
  if (object->bounds == nullptr) return E_FAIL;
  SModelBounds& bounds = *object->bounds;
  bounds.minimum = D3DXVECTOR3{FLT_MAX, FLT_MAX, FLT_MAX};
  bounds.maximum = D3DXVECTOR3{-FLT_MAX, -FLT_MAX, -FLT_MAX};
  std::fill(std::begin(bounds.maxLayer), std::end(bounds.maxLayer), -1);
  const HRESULT hr =
      PrepareModelSubsets(model, object, object->rootFrame, BindSubsetMaterial, context);
  RebuildBlendLayers();
  bounds.centre = (bounds.minimum + bounds.maximum) * 0.5f;
  const D3DXVECTOR3 diagonal = bounds.maximum - bounds.minimum;
  bounds.radius = D3DXVec3Length(&diagonal) * 0.5f;
  return hr;
}

}  // namespace

HRESULT CModel::Load(CModel* model, const char* path, SModelLoadContext* context, bool clone) {
  model->DropObject();
  D3DObject* object = nullptr;
  const HRESULT hr = LoadObject(path, clone, &object);
  if (FAILED(hr)) return hr;
  model->object = object;
  model->local = object->baseTransform;
  SModelLoadContext none;
  if (context == nullptr) context = &none;
  if (object->bounds == nullptr) return PrepareObject(model, object, context);
  // Prepared before: this model is one more user of the shared records.
  return PrepareModelSubsets(model, object, object->rootFrame, BindSubsetMaterial, context);
}

void CModel::Recompose(CModel* model) {
  if (model->object == nullptr) return;
  model->object->worldTransform = model->local * model->world;
  D3DObjFrame::UpdateMatrices(model->object->rootFrame, &model->object->worldTransform);
}

void CModel::SetWorld(CModel* model, const D3DXMATRIX& matrix) {
  model->world = matrix;
  Recompose(model);
}

void CModel::Advance(CModel* model, CFieldMap* map, double dt) {
  double step = dt;
  if ((model->flags & kFollowsClock) != 0) {
    step = std::max(0.0, ModelClock - model->time);
    model->time = ModelClock;
  } else {
    model->time += model->rate * dt;
  }
  if (model->object == nullptr) return;
  model->object->AdvanceTime(step);
  Recompose(model);
  ApplySubsetUpdates(model, map, step);
}

// Setting a container up for its callbacks sets its frame as the device's world; the world is given
// back, or the next frame's drawing read that frame as the field's world and drew the field's
// marks there.
HRESULT CModel::ApplySubsetUpdates(CModel* model, CFieldMap* map, double step) {
  const orvane::graphic::transform_guard_t world(D3DTS_WORLD);
  DrawSelection.map = map;
  DrawSelection.mask = 0xFFFFFFFF;
  DrawSelection.animationStep = model->rate * step;
  // A skin is brought up to date where its vertices are read (an update callback here, the drawing,
  // a box), not here for every container: a model advanced and not drawn is not skinned.
  return VisitModelContainers(
      model->object->rootFrame, [&](D3DObjFrame* frame, D3DObjMeshContainer* c) -> HRESULT {
        std::vector<SSubsetDraw>* records = SubsetRecords(c);
        if (records == nullptr) return S_OK;
        bool setUp = false;
        for (SSubsetDraw& record : *records) {
          if (record.vertices.empty() || record.update == nullptr) continue;
          if (!setUp) SetUpContainerForDrawing(frame, c);
          setUp = true;
          const int32_t result =
              record.update(model, frame, c, &record, map, DrawSelection.animationStep);
          if (result < 0) return result;
        }
        return S_OK;
      });
}

int32_t UpdateSceneModels(CFieldMap* map, double dt) {
  if (map == nullptr && !FieldMapList.empty()) map = FieldMapList.front();
  ModelClock += dt;
  // A callback may add or remove models: walk a copy.
  const std::vector<CModel*> models = ModelList;
  for (CModel* model : models)
    if ((model->flags & CModel::kAnimated) != 0) CModel::Advance(model, map, dt);
  RebuildBlendLayers();
  return 0;
}

void RebuildBlendLayers() {
  std::fill(std::begin(BlendLayerMax), std::end(BlendLayerMax), -1);
  for (CModel* model : ModelList) {
    if (model->object == nullptr || model->object->bounds == nullptr) continue;
    UpdateModelBlendLayers(model->object);
    const SModelBounds& bounds = *model->object->bounds;
    for (int kind = 0; kind < kBlendKinds; ++kind)
      BlendLayerMax[kind] = std::max(BlendLayerMax[kind], bounds.maxLayer[kind]);
  }
}

HRESULT ComputeBoundingBoxMesh(CModel*, D3DObjFrame* frame, D3DXVECTOR3* minimum,
                               D3DXVECTOR3* maximum) {
  const orvane::graphic::transform_guard_t world(D3DTS_WORLD);
  return VisitModelContainers(frame, [&](D3DObjFrame* f, D3DObjMeshContainer* c) -> HRESULT {
    const bool setUp = SUCCEEDED(SetUpContainerForDrawing(f, c));  // the skin before its box
    ID3DXMesh* mesh = c->MeshData.pMesh;
    D3DXVECTOR3 low, high;
    void* vertices = nullptr;
    HRESULT hr = mesh->LockVertexBuffer(D3DLOCK_READONLY, &vertices);
    if (FAILED(hr)) return hr;
    hr = D3DXComputeBoundingBox(static_cast<const D3DXVECTOR3*>(vertices), mesh->GetNumVertices(),
                                mesh->GetNumBytesPerVertex(), &low, &high);
    mesh->UnlockVertexBuffer();
    if (FAILED(hr)) return hr;
    if (!setUp) {
      LogPrintf("ComputeBoundingBoxMesh: warning.");
    } else {
      const D3DXMATRIX world = ContainerWorld(f, c);
      D3DXVec3TransformCoord(&low, &low, &world);
      D3DXVec3TransformCoord(&high, &high, &world);
    }
    // Both corners into both ends: a turned box may swap them.
    IncludeInBox(low, minimum, maximum);
    IncludeInBox(high, minimum, maximum);
    return S_OK;
  });
}
