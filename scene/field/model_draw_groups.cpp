// Plain and sorted model draw groups, the on-screen test of a model's sphere, and the default draw
// of a subset.
#include "scene/field/model_draw_groups.h"

#include <algorithm>

#include "media/device/d3d_application.h"
#include "media/device/d3d_texture.h"
#include "scene/field/field_scene_state.h"
#include "scene/field/model_hierarchy.h"

namespace {

// Tests against the global `DrawSelection`, so the caller must fill in its mask, blend kind and
// (unless `anyLayer`) layer first. One shared bit is enough: flags 0x6 pass mask 0x2, while mask 0
// selects nothing.
bool Selected(const SSubsetDraw& record, bool anyLayer) {
  return !record.vertices.empty() && (record.flags & DrawSelection.mask) != 0 &&
         (anyLayer || record.layer == DrawSelection.layer) && record.blend == DrawSelection.blend;
}

// The layers a group walks: the given one, or 0 to the kind's highest.
template <typename PerLayer>
void ForEachGroupLayer(int32_t kind, int32_t layer, PerLayer&& perLayer) {
  if (layer != kAllLayers) {
    perLayer(layer);
    return;
  }
  // A kind that no subset uses has a highest layer of -1, so the loop makes no pass. The maximum
  // is read again before every pass.
  for (int32_t i = 0; i <= MaxBlendLayer(kind); ++i) perLayer(i);
}

// The shown models at the time the group starts: a callback may add or remove models.
std::vector<CModel*> ShownModels() {
  std::vector<CModel*> shown;
  // Models without a mesh object are left out here, besides the hidden ones.
  for (CModel* model : ModelList)
    if ((model->flags & CModel::kDrawn) != 0 && model->object != nullptr) shown.push_back(model);
  return shown;
}

HRESULT DrawRecord(CModel* model, D3DObjFrame* frame, D3DObjMeshContainer* c, SSubsetDraw* record) {
  // A nonzero result from the callback means it has dealt with the subset itself; 0, or no
  // callback, falls through to the default draw.
  if (record->draw != nullptr && record->draw(model, frame, c, record) != 0) return S_OK;
  return DrawSubsetDefault(c, record->index);
}

}  // namespace

int32_t MaxBlendLayer(int32_t kind) {
  if (kind < 0 || kind >= kBlendKinds) return -1;
  return BlendLayerMax[kind];
}

HRESULT DrawSubsetDefault(D3DObjMeshContainer* container, uint32_t i) {
  IDirect3DDevice9* device = D3DDevice();
  // `NumMaterials` bounds the index for both the material and the texture array read below.
  if (device == nullptr || i >= container->NumMaterials) return E_FAIL;
  device->SetMaterial(&container->materials[i].MatD3D);
  D3D_SetTexture(container->textures[i], 0);  // a failure is logged, and drawing goes on
  return container->MeshData.pMesh->DrawSubset(i);
}

void DrawBlendGroup(CFieldMap* map, uint32_t mask, int32_t kind, int32_t layer) {
  const std::vector<CModel*> models = ShownModels();
  ForEachGroupLayer(kind, layer, [&](int32_t i) {
    // The result is dropped on purpose of order: a model that fails does not keep the later models
    // or layers from being drawn.
    for (CModel* model : models) DrawModelGroup(model, kind, i, mask, map);
  });
}

HRESULT DrawModelGroup(CModel* model, int32_t kind, int32_t layer, uint32_t mask, CFieldMap* map) {
  // The on-screen test also establishes that `object` and `bounds` are not null, which the lines
  // below rely on. An off-screen model counts as success.
  if (kind < 0 || kind >= kBlendKinds || !IsModelOnScreen(model)) return 0;
  DrawSelection.blend = kind;
  DrawSelection.mask = mask;
  DrawSelection.map = map;
  CModel::Recompose(model);
  if (layer != kAllLayers) {
    DrawSelection.layer = layer;
    return DrawContainerSubsets(model, model->object->rootFrame);
  }
  HRESULT hr = S_OK;
  // The model's own highest layer ends the loop: 2 gives layers 0, 1 and 2, and -1 gives none. The
  // first failing layer ends it too.
  for (int32_t i = 0; i <= model->object->bounds->maxLayer[kind] && hr >= 0; ++i) {
    DrawSelection.layer = i;
    hr = DrawContainerSubsets(model, model->object->rootFrame);
  }
  return hr;
}

HRESULT DrawContainerSubsets(CModel* model, D3DObjFrame* frame) {
  return VisitModelContainers(frame, [&](D3DObjFrame* f, D3DObjMeshContainer* c) -> HRESULT {
    std::vector<SSubsetDraw>* records = SubsetRecords(c);
    if (records == nullptr) return S_OK;
    bool setUp = false;
    for (SSubsetDraw& record : *records) {
      if (!Selected(record, false)) continue;
      // Set-up waits for the first selected subset and runs once per container, so a container
      // with nothing to draw costs no transform or skin update.
      if (!setUp) {
        const HRESULT hr = SetUpContainerForDrawing(f, c);
        if (hr < 0) return hr;
        setUp = true;
      }
      const HRESULT hr = DrawRecord(model, f, c, &record);
      if (hr < 0) return hr;
    }
    return S_OK;
  });
}

void DrawSortedBlendGroup(CFieldMap*, uint32_t mask, int32_t kind, int32_t layer) {
  const std::vector<CModel*> models = ShownModels();
  std::vector<SSortEntry> list;
  ForEachGroupLayer(kind, layer, [&](int32_t i) {
    list.clear();
    DrawSelection.blend = kind;
    DrawSelection.layer = i;
    DrawSelection.mask = mask;
    DrawSelection.sortList = &list;
    for (CModel* model : models)
      if (CollectModelSubsets(model) < 0) break;
    DrawSortedList(list);
  });
  // The list is local to this function, so the global pointer must not outlive it.
  DrawSelection.sortList = nullptr;
}

HRESULT CollectModelSubsets(CModel* model) {
  if (!IsModelOnScreen(model)) return 0;
  CModel::Recompose(model);
  const D3DXMATRIX& view = TheD3DApplication->view;
  const bool anyLayer = DrawSelection.layer == kAllLayers;
  return VisitModelContainers(
      model->object->rootFrame, [&](D3DObjFrame* f, D3DObjMeshContainer* c) -> HRESULT {
        std::vector<SSubsetDraw>* records = SubsetRecords(c);
        if (records == nullptr) return S_OK;
        // Row-vector order: world first, then view. For a skinned container the world part is
        // identity, leaving the view alone.
        const D3DXMATRIX worldView = ContainerWorld(f, c) * view;
        for (SSubsetDraw& record : *records) {
          if (!Selected(record, anyLayer)) continue;
          SSortEntry entry{{}, model, f, c, &record};
          D3DXVec3TransformCoord(&entry.position, &record.centre, &worldView);
          DrawSelection.sortList->push_back(entry);
        }
        return S_OK;
      });
}

void DrawSortedList(std::vector<SSortEntry>& list) {
  // Larger view depth comes first, and equal depths keep the order they were collected in: depths
  // 5, 12, 12 become the two 12s in their old order, then 5.
  std::stable_sort(list.begin(), list.end(), [](const SSortEntry& a, const SSortEntry& b) {
    return a.position.z > b.position.z;
  });
  const SSortEntry* previous = nullptr;
  for (SSortEntry& entry : list) {
    // Models may share one mesh object, whose frames hold the last composed model's matrices.
    if (previous == nullptr || previous->model != entry.model) CModel::Recompose(entry.model);
    // Runs of entries from one container share a single set-up. The model is compared as well,
    // because two models sharing a mesh object have the same frame and container pointers.
    if (previous == nullptr || previous->model != entry.model || previous->frame != entry.frame ||
        previous->container != entry.container) {
      if (SetUpContainerForDrawing(entry.frame, entry.container) < 0) return;
    }
    previous = &entry;
    if (DrawRecord(entry.model, entry.frame, entry.container, entry.record) < 0) return;
  }
}

bool IsModelOnScreen(const CModel* model) {
  if (model->object == nullptr || model->object->bounds == nullptr || TheD3DApplication == nullptr)
    return false;
  const D3DApplication& app = *TheD3DApplication;
  const SModelBounds& bounds = *model->object->bounds;
  const D3DXMATRIX toView = model->local * model->world * app.view;
  D3DXVECTOR3 c;
  D3DXVec3TransformCoord(&c, &bounds.centre, &toView);
  const float r = bounds.radius;
  const float n = app.nearPlane;
  const float f = app.farPlane;
  // Rejects a sphere wholly in front of the near plane or beyond the far one. With near 1 and
  // radius 5, a centre depth of -5 is out (0 < 1), while -3 stays in (2 >= 1).
  if (n > c.z + r || c.z - r > f) return false;
  // A point r to the side of the view axis, at the depth of the sphere's nearest side, where r
  // covers the most pixels. Clamping to the near and far planes keeps the projection away from
  // depths behind the near plane.
  const D3DXVECTOR3 edge{r, 0, std::max(n, std::min(c.z - r, f))};
  D3DXVECTOR3 projected;
  D3DXVec3Project(&projected, &edge, &app.viewport, &app.projection, nullptr, nullptr);
  const float width = static_cast<float>(app.presentParameters.BackBufferWidth);
  const float height = static_cast<float>(app.presentParameters.BackBufferHeight);
  // The radius in pixels: with a width of 800 and a projected x of 500, s is 100, so the centre
  // may lie anywhere between -100 and 900 across.
  const float s = projected.x - width / 2;
  const D3DXVECTOR3 centre{c.x, c.y, std::max(n, std::min(c.z, f))};
  D3DXVECTOR3 screen;
  D3DXVec3Project(&screen, &centre, &app.viewport, &app.projection, nullptr, nullptr);
  return -s < screen.x && screen.x < width + s && -s < screen.y && screen.y < height + s;
}
