// A ray against the faces of one subset of a mesh: every face it crosses at or beyond its start,
// from either side, and the nearest of them.
#include <cfloat>
#include <cmath>
#include <cstring>
#include <vector>

#include "platform/d3dx/d3dx_mesh.h"
#include "platform/d3dx/d3dx_mesh_faces.h"

namespace {

// The subset's hits in face order.
bool SubsetHits(ID3DXMesh* mesh, uint32_t attribId, const D3DXVECTOR3& start,
                const D3DXVECTOR3& direction, std::vector<D3DXINTERSECTINFO>* hits) {
  // The lock on the attribute buffer is taken only after the declaration has passed its checks, so
  // these early returns have nothing to undo. A mesh whose position is not a FLOAT3 is refused.
  D3DVERTEXELEMENT9 declaration[MAX_FVF_DECL_SIZE];
  if (FAILED(mesh->GetDeclaration(declaration))) return false;
  const int position = FindDeclElement(declaration, D3DDECLUSAGE_POSITION, 0, D3DDECLTYPE_FLOAT3);
  if (position < 0) return false;
  uint32_t* attributes = nullptr;
  if (FAILED(mesh->LockAttributeBuffer(D3DLOCK_READONLY, &attributes))) return false;
  // Turns false when the faces cannot be locked or read. The loop then stops instead of returning,
  // so that control still reaches the unlock below.
  bool whole = true;
  {
    const LockedMeshFaces faces(mesh);
    whole = faces.Locked();
    for (uint32_t f = 0; whole && f < faces.FaceCount(); ++f) {
      if (attributes[f] != attribId) continue;
      uint32_t corner[3];
      if (!faces.Face(f, corner)) {
        whole = false;
        break;
      }
      D3DXVECTOR3 p[3];
      for (int k = 0; k < 3; ++k) p[k] = faces.Vector3At(corner[k], position);
      // Hits keep the face's number in the whole mesh, not its rank within the subset.
      D3DXINTERSECTINFO hit{f, 0, 0, 0};
      if (D3DXIntersectTri(&p[0], &p[1], &p[2], &start, &direction, &hit.U, &hit.V, &hit.Dist))
        hits->push_back(hit);
    }
  }
  mesh->UnlockAttributeBuffer();
  return whole;
}

}  // namespace

HRESULT D3DXIntersectSubset(ID3DXMesh* mesh, uint32_t attribId, const D3DXVECTOR3* rayPos,
                            const D3DXVECTOR3* rayDir, BOOL* hit, uint32_t* faceIndex, float* u,
                            float* v, float* dist, ID3DXBuffer** allHits, uint32_t* countOfHits) {
  if (mesh == nullptr || rayPos == nullptr || rayDir == nullptr || hit == nullptr)
    return D3DERR_INVALIDCALL;
  *hit = FALSE;
  // These are cleared first, so a ray that hits nothing returns D3D_OK with hit FALSE, a null
  // buffer and a count of 0. The face index, u, v and distance are then left as the caller had
  // them.
  if (allHits != nullptr) *allHits = nullptr;
  if (countOfHits != nullptr) *countOfHits = 0;
  std::vector<D3DXINTERSECTINFO> hits;
  if (!SubsetHits(mesh, attribId, *rayPos, *rayDir, &hits)) return D3DERR_INVALIDCALL;
  if (hits.empty()) return D3D_OK;
  const D3DXINTERSECTINFO* nearest = &hits.front();
  for (const D3DXINTERSECTINFO& h : hits) {
    // The strict comparison keeps the first of equal distances in face order: for 5, 2, 2 the
    // second hit wins.
    if (h.Dist < nearest->Dist) nearest = &h;
  }
  *hit = TRUE;
  if (faceIndex != nullptr) *faceIndex = nearest->FaceIndex;
  if (u != nullptr) *u = nearest->U;
  if (v != nullptr) *v = nearest->V;
  if (dist != nullptr) *dist = nearest->Dist;
  if (countOfHits != nullptr) *countOfHits = uint32_t(hits.size());
  if (allHits == nullptr) return D3D_OK;
  const uint32_t bytes = uint32_t(hits.size() * sizeof(D3DXINTERSECTINFO));
  if (FAILED(D3DXCreateBuffer(bytes, allHits))) return E_OUTOFMEMORY;
  std::memcpy((*allHits)->GetBufferPointer(), hits.data(), bytes);
  return D3D_OK;
}
