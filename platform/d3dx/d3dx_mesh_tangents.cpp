// Vertex tangents and binormals of a mesh from its faces and one set of texture coordinates: each
// face's directions of growing u and v, normalised and weighted by the angle of the face at the
// vertex, summed over the faces around the vertex, then made perpendicular to its normal.
#include <algorithm>
#include <cmath>
#include <cstring>
#include <vector>

#include "platform/d3dx/d3dx_mesh.h"
#include "platform/d3dx/d3dx_mesh_faces.h"

namespace {

struct FaceFrame {
  D3DXVECTOR3 tangent;   // along growing u
  D3DXVECTOR3 binormal;  // along growing v
};

// A texture-coordinate step; with wrapping, the shorter way round.
float CoordinateStep(float from, float to, bool wrap) {
  const float step = to - from;
  return wrap ? step - std::round(step) : step;
}

// False for a face whose coordinates do not span an area.
bool FaceDirectionsAs(const D3DXVECTOR3 position[3], const D3DXVECTOR2 uv[3], bool wrap,
                      FaceFrame* frame) {
  const D3DXVECTOR3 e1 = position[1] - position[0], e2 = position[2] - position[0];
  const float du1 = CoordinateStep(uv[0].x, uv[1].x, wrap),
              dv1 = CoordinateStep(uv[0].y, uv[1].y, wrap);
  const float du2 = CoordinateStep(uv[0].x, uv[2].x, wrap),
              dv2 = CoordinateStep(uv[0].y, uv[2].y, wrap);
  const float determinant = du1 * dv2 - du2 * dv1;
  if (!(std::fabs(determinant) > 1e-12f)) return false;
  const D3DXVECTOR3 tangent = (e1 * dv2 - e2 * dv1) / determinant;
  const D3DXVECTOR3 binormal = (e2 * du1 - e1 * du2) / determinant;
  D3DXVec3Normalize(&frame->tangent, &tangent);
  D3DXVec3Normalize(&frame->binormal, &binormal);
  return true;
}

// A face that spans the whole texture once, as a box's side does, has steps of exactly 1 that
// wrapping would turn into none: it keeps its own steps rather than losing its directions.
bool FaceDirections(const D3DXVECTOR3 position[3], const D3DXVECTOR2 uv[3], bool wrap,
                    FaceFrame* frame) {
  return FaceDirectionsAs(position, uv, wrap, frame) ||
         (wrap && FaceDirectionsAs(position, uv, false, frame));
}

// The face's angle at its corner k.
float CornerAngle(const D3DXVECTOR3 position[3], int k) {
  D3DXVECTOR3 a = position[(k + 1) % 3] - position[k], b = position[(k + 2) % 3] - position[k];
  D3DXVec3Normalize(&a, &a);
  D3DXVec3Normalize(&b, &b);
  return std::acos(std::clamp(D3DXVec3Dot(&a, &b), -1.0f, 1.0f));
}

// The part of v perpendicular to the unit vector n.
D3DXVECTOR3 Perpendicular(const D3DXVECTOR3& v, const D3DXVECTOR3& n) {
  return v - n * D3DXVec3Dot(&v, &n);
}

void Store(uint8_t* vertex, int offset, const D3DXVECTOR3& value) {
  if (offset >= 0) std::memcpy(vertex + offset, &value.x, sizeof value);
}

}  // namespace

HRESULT D3DXComputeTangent(ID3DXMesh* mesh, uint32_t texStage, uint32_t tangentIndex,
                           uint32_t binormIndex, uint32_t wrap, const uint32_t* /*adjacency*/) {
  if (mesh == nullptr || texStage > 7) return D3DERR_INVALIDCALL;
  D3DVERTEXELEMENT9 declaration[MAX_FVF_DECL_SIZE];
  if (FAILED(mesh->GetDeclaration(declaration))) return D3DERR_INVALIDCALL;
  auto find = [&](uint8_t usage, uint32_t index, uint8_t type) {
    return index > 7 ? -1 : FindDeclElement(declaration, usage, uint8_t(index), type);
  };
  const int position = find(D3DDECLUSAGE_POSITION, 0, D3DDECLTYPE_FLOAT3);
  const int coordinates = find(D3DDECLUSAGE_TEXCOORD, texStage, D3DDECLTYPE_FLOAT2);
  const int normal = find(D3DDECLUSAGE_NORMAL, 0, D3DDECLTYPE_FLOAT3);
  const int tangent = find(D3DDECLUSAGE_TANGENT, tangentIndex, D3DDECLTYPE_FLOAT3);
  const int binormal = find(D3DDECLUSAGE_BINORMAL, binormIndex, D3DDECLTYPE_FLOAT3);
  if (position < 0 || coordinates < 0 || (tangent < 0 && binormal < 0)) return D3DERR_INVALIDCALL;

  const LockedMeshFaces faces(mesh);
  if (!faces.Locked()) return D3DERR_INVALIDCALL;
  std::vector<FaceFrame> sum(faces.VertexCount());
  for (uint32_t f = 0; f < faces.FaceCount(); ++f) {
    uint32_t corner[3];
    if (!faces.Face(f, corner)) return D3DERR_INVALIDCALL;
    D3DXVECTOR3 p[3];
    D3DXVECTOR2 uv[3];
    for (int k = 0; k < 3; ++k) {
      p[k] = faces.Vector3At(corner[k], position);
      std::memcpy(&uv[k].x, faces.Vertex(corner[k]) + coordinates, sizeof uv[k]);
    }
    FaceFrame frame;
    if (!FaceDirections(p, uv, wrap != 0, &frame)) continue;
    for (int k = 0; k < 3; ++k) {
      const float weight = CornerAngle(p, k);
      sum[corner[k]].tangent += frame.tangent * weight;
      sum[corner[k]].binormal += frame.binormal * weight;
    }
  }
  for (uint32_t v = 0; v < faces.VertexCount(); ++v) {
    D3DXVECTOR3 t = sum[v].tangent, b = sum[v].binormal;
    if (normal >= 0) {
      D3DXVECTOR3 n = faces.Vector3At(v, normal);
      D3DXVec3Normalize(&n, &n);
      t = Perpendicular(t, n);
      b = Perpendicular(b, n);
    }
    D3DXVec3Normalize(&t, &t);
    D3DXVec3Normalize(&b, &b);
    Store(faces.Vertex(v), tangent, t);
    Store(faces.Vertex(v), binormal, b);
  }
  return D3D_OK;
}
