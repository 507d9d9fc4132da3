// Subset records of mesh containers: prepared by a container's first user, shared by the others,
// freed with the last; and the table of the highest layer per blend kind.
#include "scene/field/model_subsets.h"

#include <algorithm>
#include <memory>
#include <new>

#include "media/graphic/render_guards.h"
#include "scene/field/mesh_utilities.h"
#include "scene/field/model_hierarchy.h"

namespace {

// The attribute table, the second-texture and normal-map slots and one record per subset, once
// each.
HRESULT MakeSubsetRecords(D3DObjMeshContainer* c) {
  if (c->attributeTable.empty()) c->ReadAttributeTable();
  // The slots only grow, with null for the new ones, so textures already in place are kept.
  if (c->secondTextures.size() < c->NumMaterials)
    c->secondTextures.resize(c->NumMaterials, nullptr);
  if (c->normalMaps.size() < c->NumMaterials) c->normalMaps.resize(c->NumMaterials, nullptr);
  if (c->renderRecords != nullptr) return S_OK;
  std::shared_ptr<std::vector<SSubsetDraw>> records(new (std::nothrow) std::vector<SSubsetDraw>);
  if (records == nullptr) return E_FAIL;
  records->resize(c->NumMaterials);
  c->renderRecords = records;
  return S_OK;
}

void RaiseLayer(SModelBounds* bounds, const SSubsetDraw& record) {
  // The kind indexes `maxLayer`, so one outside the table is passed over.
  if (record.blend < 0 || record.blend >= kBlendKinds) return;
  int32_t& layer = bounds->maxLayer[record.blend];
  layer = std::max(layer, record.layer);
}

// The subset's vertices, centre and material binding.
HRESULT PrepareSubset(CModel* model, D3DObjMeshContainer* c, SSubsetDraw* record,
                      MaterialBindCallback bind, SModelLoadContext* context) {
  ID3DXMesh* mesh = c->MeshData.pMesh;
  // A subset without vertices is no error: it stays unbound, and the draw groups skip records
  // whose vertex list is empty.
  if (FAILED(CollectSubsetVertices(&record->vertices, mesh, record->index))) return S_OK;
  if (record->vertices.empty()) return S_OK;
  D3DXVECTOR3 low, high;
  // The centre is the middle of the box in the mesh's own space, (0,0,0) to (4,2,6) giving
  // (2,1,3); sorted groups take their depth from it. If the box fails, the centre keeps its
  // earlier value.
  if (SUCCEEDED(ComputeIndexedBox(mesh, record->vertices, &low, &high)))
    record->centre = (low + high) * 0.5f;
  return bind(model, c, record, context);
}

}  // namespace

HRESULT PrepareModelSubsets(CModel* model, D3DObject* object, D3DObjFrame* frame,
                            MaterialBindCallback bind, SModelLoadContext* context) {
  const orvane::graphic::transform_guard_t world(D3DTS_WORLD);  // each container sets its own
  return VisitModelContainers(frame, [&](D3DObjFrame* f, D3DObjMeshContainer* c) -> HRESULT {
    // Every preparing model is counted, but only the one that raises the count to 1 goes on. Each
    // preparation therefore needs its `ReleaseSubsetRecords`.
    if (++c->useCount != 1) return S_OK;
    if (FAILED(MakeSubsetRecords(c))) return E_FAIL;
    // Must come before the measuring below, since a skinned container's vertices are taken to be
    // in world space already.
    SetUpContainerForDrawing(f, c);
    const D3DXMATRIX world = ContainerWorld(f, c);
    D3DXVECTOR3 low, high;
    SModelBounds* bounds = object->bounds.get();
    if (c->MeshData.pMesh != nullptr && bounds != nullptr &&
        SUCCEEDED(ComputeMeshBox(c->MeshData.pMesh, &world, &low, &high))) {
      IncludeInBox(low, &bounds->minimum, &bounds->maximum);
      IncludeInBox(high, &bounds->minimum, &bounds->maximum);
    }
    std::vector<SSubsetDraw>& records = *SubsetRecords(c);
    for (uint32_t i = 0; i < records.size(); ++i) {
      // `PrepareSubset` reads the index to pick the subset's vertices, so it is set first.
      records[i].index = i;
      const HRESULT hr = PrepareSubset(model, c, &records[i], bind, context);
      if (hr < 0) return hr;
    }
    // Done after the loop, when the binding callback has already been handed every record and its
    // kind and layer can be read.
    if (object->bounds != nullptr)
      for (const SSubsetDraw& record : records) RaiseLayer(object->bounds.get(), record);
    return S_OK;
  });
}

void ReleaseSubsetRecords(D3DObject* object) {
  VisitModelContainers(object->rootFrame, [](D3DObjFrame*, D3DObjMeshContainer* c) -> HRESULT {
    // Skips containers that were never prepared, which also keeps the count from dropping below 0.
    if (c->renderRecords == nullptr || c->useCount == 0) return S_OK;
    // With two users the first release takes 2 to 1 and keeps the records; the second takes 1 to 0
    // and frees them.
    if (--c->useCount == 0) c->renderRecords.reset();  // each record's material goes with it
    return S_OK;
  });
}

void UpdateModelBlendLayers(D3DObject* object) {
  SModelBounds* bounds = object->bounds.get();
  // `RaiseLayer` can only raise a value, so without this reset a layer no longer used would
  // linger. The object must have bounds, as they are not tested here.
  std::fill(std::begin(bounds->maxLayer), std::end(bounds->maxLayer), -1);
  VisitModelContainers(object->rootFrame, [&](D3DObjFrame*, D3DObjMeshContainer* c) -> HRESULT {
    if (const std::vector<SSubsetDraw>* records = SubsetRecords(c); records != nullptr)
      for (const SSubsetDraw& record : *records) RaiseLayer(bounds, record);
    return S_OK;
  });
}
