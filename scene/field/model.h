// `CModel`: a drawable instance of a shared mesh object with its own world and local matrices,
// animation time and flags, kept in the global model list; loading, placing and advancing models.
#pragma once

#include <cstdint>

#include "media/mesh/d3d_object.h"
#include "platform/d3dx/d3dx_math.h"
#include "scene/field/subset_draw.h"

class CFieldMap;

class CModel {
 public:
  // Flag bits.
  static constexpr uint32_t kDrawn = 0x1;     // the draw groups take it
  static constexpr uint32_t kAnimated = 0x2;  // advanced by `UpdateSceneModels`
  static constexpr uint32_t kFollowsClock = 0x4;

  // Count 1, identity matrices, rate 1, flags drawn and animated; appended to the model list.
  CModel();
  CModel(const CModel&) = delete;
  CModel& operator=(const CModel&) = delete;

  int32_t AddRef() { return ++count; }
  // Drops one count; at 0 the model is deleted. Returns the new count.
  int32_t Release();

  // Shares, duplicates or loads the mesh object of the file and prepares it on first use; the
  // preparation's result, or the load's failure (E_FAIL when no object came).
  static HRESULT Load(CModel* model, const char* path, SModelLoadContext* context, bool clone);
  // World := matrix; the object's root matrix follows.
  static void SetWorld(CModel* model, const D3DXMATRIX& matrix);
  // Steps the animation by dt (or up to the model clock) and the subsets' update callbacks.
  static void Advance(CModel* model, CFieldMap* map, double dt);
  // Root matrix := local x world, and the frames composed under it.
  static void Recompose(CModel* model);

  int32_t count = 1;
  D3DObject* object = nullptr;
  D3DXMATRIX world;
  D3DXMATRIX local;
  double time = 0;
  double rate = 1.0;
  uint32_t flags = kDrawn | kAnimated;

 protected:
  // Gives back the subset records, the mesh object and the model list entry.
  virtual ~CModel();

 private:
  static HRESULT ApplySubsetUpdates(CModel* model, CFieldMap* map, double step);
  void DropObject();
};

// Advances every animated model (null map: the first field map) after adding dt to the clock.
int32_t UpdateSceneModels(CFieldMap* map, double dt);
// The highest layer of each blend kind, per model and over all models.
void RebuildBlendLayers();
// The box of every container's positions, under the container's world transform; merged into the
// two corners.
HRESULT ComputeBoundingBoxMesh(CModel* model, D3DObjFrame* frame, D3DXVECTOR3* minimum,
                               D3DXVECTOR3* maximum);
