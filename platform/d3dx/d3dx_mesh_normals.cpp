// Vertex normals of a mesh from its faces: each vertex gets the normalised, area-weighted sum of the
// normals of the faces around it.
#include <array>
#include <cstring>
#include <map>
#include <vector>

#include "platform/d3dx/d3dx_mesh.h"
#include "platform/d3dx/d3dx_mesh_faces.h"

HRESULT D3DXComputeNormals(ID3DXMesh* mesh, const uint32_t* adjacency) {
  if (!mesh) return D3DERR_INVALIDCALL;
  D3DVERTEXELEMENT9 declaration[MAX_FVF_DECL_SIZE];
  if (FAILED(mesh->GetDeclaration(declaration))) return D3DERR_INVALIDCALL;
  const int position = FindDeclElement(declaration, D3DDECLUSAGE_POSITION, 0, D3DDECLTYPE_FLOAT3);
  const int normal = FindDeclElement(declaration, D3DDECLUSAGE_NORMAL, 0, D3DDECLTYPE_FLOAT3);
  if (position < 0 || normal < 0) return D3DERR_INVALIDCALL;

  const LockedMeshFaces faces(mesh);
  if (!faces.Locked()) return D3DERR_INVALIDCALL;
  const uint32_t vertices = faces.VertexCount();
  auto at = [&](uint32_t v) { return faces.Vector3At(v, position); };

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

  std::vector<D3DXVECTOR3> sum(vertices);
  for (uint32_t f = 0; f < faces.FaceCount(); ++f) {
    uint32_t corner[3];
    if (!faces.Face(f, corner)) return D3DERR_INVALIDCALL;
    const uint32_t a = corner[0], b = corner[1], c = corner[2];
    const D3DXVECTOR3 e1 = at(b) - at(a), e2 = at(c) - at(a);
    D3DXVECTOR3 n;
    D3DXVec3Cross(&n, &e1, &e2);  // its length is twice the area: larger faces weigh more
    sum[point[a]] += n;
    sum[point[b]] += n;
    sum[point[c]] += n;
  }
  for (uint32_t v = 0; v < vertices; ++v) {
    D3DXVECTOR3 n;
    D3DXVec3Normalize(&n, &sum[point[v]]);
    std::memcpy(faces.Vertex(v) + normal, &n.x, 12);
  }
  return D3D_OK;
}
