// Vertex normals of a mesh from its faces: each vertex gets the normalised, area-weighted sum of the
// normals of the faces around it.
#include <array>
#include <cstring>
#include <map>
#include <vector>

#include "platform/d3dx/d3dx_mesh.h"

namespace {

int ElementOffset(const D3DVERTEXELEMENT9* declaration, uint8_t usage, uint8_t type) {
  for (uint32_t i = 0; i < MAXD3DDECLLENGTH && declaration[i].Stream != 0xFF; ++i)
    if (declaration[i].Usage == usage && declaration[i].UsageIndex == 0 &&
        declaration[i].Type == type)
      return declaration[i].Offset;
  return -1;
}

}  // namespace

HRESULT D3DXComputeNormals(ID3DXMesh* mesh, const uint32_t* adjacency) {
  if (!mesh) return D3DERR_INVALIDCALL;
  D3DVERTEXELEMENT9 declaration[MAX_FVF_DECL_SIZE];
  if (FAILED(mesh->GetDeclaration(declaration))) return D3DERR_INVALIDCALL;
  const int position = ElementOffset(declaration, D3DDECLUSAGE_POSITION, D3DDECLTYPE_FLOAT3);
  const int normal = ElementOffset(declaration, D3DDECLUSAGE_NORMAL, D3DDECLTYPE_FLOAT3);
  if (position < 0 || normal < 0) return D3DERR_INVALIDCALL;

  const uint32_t vertices = mesh->GetNumVertices();
  const uint32_t faces = mesh->GetNumFaces();
  const uint32_t stride = mesh->GetNumBytesPerVertex();
  const bool wide = (mesh->GetOptions() & D3DXMESH_32BIT) != 0;
  uint8_t* vb = nullptr;
  void* ib = nullptr;
  if (FAILED(mesh->LockVertexBuffer(0, reinterpret_cast<void**>(&vb)))) return D3DERR_INVALIDCALL;
  if (FAILED(mesh->LockIndexBuffer(D3DLOCK_READONLY, &ib))) {
    mesh->UnlockVertexBuffer();
    return D3DERR_INVALIDCALL;
  }
  auto index = [&](size_t i) -> uint32_t {
    return wide ? static_cast<const uint32_t*>(ib)[i] : static_cast<const uint16_t*>(ib)[i];
  };
  auto at = [&](uint32_t v) {
    D3DXVECTOR3 p;
    std::memcpy(&p.x, vb + static_cast<size_t>(v) * stride + position, 12);
    return p;
  };

  // With adjacency, vertices that share a position are one point (split only for their other data),
  // so a seam of texture coordinates keeps a smooth normal.
  std::vector<uint32_t> point(vertices);
  std::map<std::array<uint32_t, 3>, uint32_t> first;  // by bits: every position has an order
  for (uint32_t v = 0; v < vertices; ++v) {
    point[v] = v;
    if (!adjacency) continue;
    D3DXVECTOR3 p = at(v);
    p += D3DXVECTOR3(0, 0, 0);  // -0 and 0 are one place
    std::array<uint32_t, 3> bits;
    std::memcpy(bits.data(), &p.x, 12);
    point[v] = first.emplace(bits, v).first->second;
  }

  HRESULT hr = D3D_OK;
  std::vector<D3DXVECTOR3> sum(vertices);
  for (uint32_t f = 0; f < faces && hr == D3D_OK; ++f) {
    const uint32_t a = index(f * 3), b = index(f * 3 + 1), c = index(f * 3 + 2);
    if (a >= vertices || b >= vertices || c >= vertices) {
      hr = D3DERR_INVALIDCALL;
      break;
    }
    const D3DXVECTOR3 e1 = at(b) - at(a), e2 = at(c) - at(a);
    D3DXVECTOR3 n;
    D3DXVec3Cross(&n, &e1, &e2);  // its length is twice the area: larger faces weigh more
    sum[point[a]] += n;
    sum[point[b]] += n;
    sum[point[c]] += n;
  }
  for (uint32_t v = 0; v < vertices && hr == D3D_OK; ++v) {
    D3DXVECTOR3 n;
    D3DXVec3Normalize(&n, &sum[point[v]]);
    std::memcpy(vb + static_cast<size_t>(v) * stride + normal, &n.x, 12);
  }
  mesh->UnlockIndexBuffer();
  mesh->UnlockVertexBuffer();
  return hr;
}
