// `SSubsetDraw`: how one subset of a shared mesh container is drawn (blend kind, layer, flags, its
// vertices and centre, callbacks), and `SModelLoadContext`, what a model's preparation collects.
#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "media/mesh/d3d_object.h"
#include "media/mesh/d3d_object_mesh_container.h"
#include "platform/d3dx/d3dx_math.h"
#include "scene/field/field_material_extend.h"
#include "scene/text/field_environment.h"
#include "scene/text/material_extend.h"

class CFieldMap;
class CModel;
struct D3DObjFrame;
struct SSubsetDraw;

// A mesh object's box, sphere and highest layer per blend kind.
using SModelBounds = D3DObjectBounds;
inline constexpr int32_t kBlendKinds = SModelBounds::kBlendKinds;

// Draws the subset in place of the default draw when it returns non-zero.
using SubsetDrawCallback = int32_t (*)(CModel* model, D3DObjFrame* frame,
                                       D3DObjMeshContainer* container, SSubsetDraw* record);
// Steps the subset with the model's animation; a negative result ends the model's walk.
using SubsetUpdateCallback = int32_t (*)(CModel* model, D3DObjFrame* frame,
                                         D3DObjMeshContainer* container, SSubsetDraw* record,
                                         CFieldMap* map, double step);

struct SSubsetDraw {
  uint32_t index = 0;
  EMDLBLEND blend = MDLBLEND_COPY;
  int32_t layer = 0;
  uint32_t flags = 0;
  // Every vertex the subset's faces use, once each, ascending; 32-bit so that large meshes keep
  // their indices whole.
  std::vector<uint32_t> vertices;
  D3DXVECTOR3 centre{0, 0, 0};  // model space
  SubsetUpdateCallback update = nullptr;
  SubsetDrawCallback draw = nullptr;
  std::unique_ptr<SFieldMaterialExtend> material;
};

// The records of a container: null until a model prepares it.
inline std::vector<SSubsetDraw>* SubsetRecords(const D3DObjMeshContainer* container) {
  return static_cast<std::vector<SSubsetDraw>*>(container->renderRecords.get());
}

struct SModelLoadContext {
  CXFileExtend* extension = nullptr;
  const SFieldEnv* environment = nullptr;
  uint32_t features = 0;  // feature flags of the subsets, for `FieldFeatureMask`
  // The reflecting subsets: centre sums with the highest top and the lowest bottom, the sum of
  // their face normals and their number.
  D3DXVECTOR3 top{0, 0, 0};
  D3DXVECTOR3 bottom{0, 0, 0};
  D3DXVECTOR3 normalSum{0, 0, 0};
  int32_t reflectCount = 0;
};

// Gives a newly prepared subset its drawing record; a negative result stops the preparation.
using MaterialBindCallback = HRESULT (*)(CModel* model, D3DObjMeshContainer* container,
                                         SSubsetDraw* record, SModelLoadContext* context);
