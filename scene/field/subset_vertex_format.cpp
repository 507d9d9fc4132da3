// Vertex format growth of field materials, the tangent frame, and per-vertex colours and coordinates.
#include "scene/field/subset_vertex_format.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <functional>
#include <utility>

#include "core/log.h"
#include "media/device/device_helpers.h"

namespace {

// A writable lock of a mesh's vertices with the offsets of its elements, released with the object.
class VertexAccess {
 public:
  // A failed lock is kept in `result_`, so callers check `ok()` before they use `At`. The mesh is
  // not referenced, so it must outlive this object.
  explicit VertexAccess(ID3DXMesh* mesh) : mesh_(mesh) {
    result_ = mesh->LockVertexBuffer(0, reinterpret_cast<void**>(&data_));
  }
  ~VertexAccess() {
    if (SUCCEEDED(result_)) mesh_->UnlockVertexBuffer();
  }
  // A copy would unlock the same buffer twice.
  VertexAccess(const VertexAccess&) = delete;
  VertexAccess& operator=(const VertexAccess&) = delete;

  bool ok() const { return SUCCEEDED(result_); }
  uint32_t count() const { return mesh_->GetNumVertices(); }
  // The element of the vertex, or null when the mesh has none.
  template <typename T>
  T* At(uint32_t vertex, int32_t offset) const {
    // A missing element shows as a negative offset, so callers can pass the result of `Offset`
    // straight in and test only the pointer.
    if (offset < 0 || vertex >= count()) return nullptr;
    // Vertex 3 with a stride of 32 and an element offset of 12 is at byte 3 * 32 + 12 = 108.
    return reinterpret_cast<T*>(data_ + size_t{vertex} * mesh_->GetNumBytesPerVertex() +
                                static_cast<size_t>(offset));
  }

 private:
  ID3DXMesh* mesh_;
  uint8_t* data_ = nullptr;
  HRESULT result_;
};

int32_t Offset(ID3DXMesh* mesh, uint8_t usage, uint8_t index = 0) {
  return D3D_GetMeshElementOffset(mesh, usage, index);
}

// The source mesh and, when skinned, the drawn mesh too: both carry the values skinning leaves.
void ForEachMesh(D3DObjMeshContainer* c, const std::function<void(ID3DXMesh*)>& visit) {
  visit(c->SourceMesh());
  if (c->IsSkinned() && c->MeshData.pMesh != nullptr) visit(c->MeshData.pMesh);
}

uint32_t ColourByte(float channel) {
  // Values outside 0 to 1 are clamped before rounding: 0.5 gives 127.5 and so 128, and 1.7 gives
  // 255.
  return static_cast<uint32_t>(std::lround(std::clamp(channel, 0.0f, 1.0f) * 255));
}

// The diffuse colour of the container's material, white for an id it does not have.
uint32_t MaterialColour(const D3DObjMeshContainer* c, uint32_t id) {
  if (id >= c->materials.size()) return 0xFFFFFFFF;
  const D3DCOLORVALUE& d = c->materials[id].MatD3D.Diffuse;
  return ColourByte(d.a) << 24 | ColourByte(d.r) << 16 | ColourByte(d.g) << 8 | ColourByte(d.b);
}

// A new colour element takes each face's material colour, which the fixed-function lighting and
// the material effect then read in place of the material's diffuse: the subset looks as it did.
void FillMaterialColours(const D3DObjMeshContainer* c, ID3DXMesh* mesh) {
  const int32_t offset = Offset(mesh, D3DDECLUSAGE_COLOR);
  uint32_t* attributes = nullptr;
  void* indices = nullptr;
  // The offset is tested first, so a mesh without a colour element returns before anything is
  // locked.
  if (offset < 0 || FAILED(mesh->LockAttributeBuffer(D3DLOCK_READONLY, &attributes))) return;
  if (SUCCEEDED(mesh->LockIndexBuffer(D3DLOCK_READONLY, &indices))) {
    const VertexAccess vertices(mesh);
    const bool wide = (mesh->GetOptions() & D3DXMESH_32BIT) != 0;
    for (uint32_t face = 0; vertices.ok() && face < mesh->GetNumFaces(); ++face)
      for (uint32_t corner = 0; corner < 3; ++corner) {
        const size_t at = size_t{face} * 3 + corner;
        // The index width follows the mesh's options; reading 16-bit indices as 32-bit ones would
        // join two neighbours into one wrong vertex number.
        const uint32_t v = wide ? static_cast<const uint32_t*>(indices)[at]
                                : static_cast<const uint16_t*>(indices)[at];
        // A vertex shared by faces of different materials ends up with the colour of the last of
        // those faces.
        if (auto* colour = vertices.At<uint32_t>(v, offset))
          *colour = MaterialColour(c, attributes[face]);
      }
    mesh->UnlockIndexBuffer();
  }
  mesh->UnlockAttributeBuffer();
}

void ArrangeTangentFrames(ID3DXMesh* mesh) {
  const VertexAccess vertices(mesh);
  const int32_t n = Offset(mesh, D3DDECLUSAGE_NORMAL);
  const int32_t t = Offset(mesh, D3DDECLUSAGE_TANGENT);
  const int32_t b = Offset(mesh, D3DDECLUSAGE_BINORMAL);
  if (!vertices.ok()) return;
  for (uint32_t v = 0; v < vertices.count(); ++v) {
    auto* normal = vertices.At<D3DXVECTOR3>(v, n);
    auto* tangent = vertices.At<D3DXVECTOR3>(v, t);
    auto* binormal = vertices.At<D3DXVECTOR3>(v, b);
    // All three elements are needed; if one is missing the vertex is left as it is.
    if (normal != nullptr && tangent != nullptr && binormal != nullptr)
      ArrangeTangentFrame(normal, tangent, binormal);
  }
}

// Normals when the mesh had none, then tangents, each failure logged.
void ComputeTangentFrame(ID3DXMesh* mesh, const uint32_t* adjacency, bool hadNormals) {
  // Normals come first because the tangent frame is built on them. A failure is logged and the
  // tangents are still tried, whereas failed tangents end the work before the frames are
  // rearranged.
  if (!hadNormals && FAILED(D3DXComputeNormals(mesh, adjacency)))
    LogPrintf("D3DXComputeNormals: error.");
  if (FAILED(D3DXComputeTangent(mesh, 0, 0, 0, 1, adjacency))) {
    LogPrintf("D3DXComputeTangent: error.");
    return;
  }
  ArrangeTangentFrames(mesh);
}

HRESULT GrowDeclaration(D3DObjMeshContainer* c, bool multi, bool normalMap) {
  ID3DXMesh* mesh = c->SourceMesh();
  D3DVERTEXELEMENT9 declaration[MAX_FVF_DECL_SIZE];
  HRESULT hr = mesh->GetDeclaration(declaration);
  if (FAILED(hr)) return hr;
  const uint32_t length = D3DXGetDeclLength(declaration);
  // These two have to be read before the meshes are replaced: afterwards the elements exist in any
  // case, and it could not be told whether their contents still need to be computed.
  const bool hadColour = Offset(mesh, D3DDECLUSAGE_COLOR) >= 0;
  const bool hadNormals = Offset(mesh, D3DDECLUSAGE_NORMAL) >= 0;
  D3D_AddDeclElement(declaration, {0, 0, D3DDECLTYPE_D3DCOLOR, 0, D3DDECLUSAGE_COLOR, 0});
  if (multi)
    D3D_AddDeclElement(declaration, {0, 0, D3DDECLTYPE_FLOAT2, 0, D3DDECLUSAGE_TEXCOORD, 1});
  if (normalMap)
    for (const uint8_t usage : {D3DDECLUSAGE_NORMAL, D3DDECLUSAGE_TANGENT, D3DDECLUSAGE_BINORMAL})
      D3D_AddDeclElement(declaration, {0, 0, D3DDECLTYPE_FLOAT3, 0, usage, 0});
  // An unchanged length means that the mesh already had the elements asked for. Returning here
  // keeps its colours and tangents and avoids a needless clone.
  if (D3DXGetDeclLength(declaration) == length) return S_OK;
  hr = D3DObjMeshContainer::ReplaceMeshes(c, [&](ID3DXMesh* from, ID3DXMesh** clone) {
    return from->CloneMesh(from->GetOptions(), declaration, nullptr, clone);
  });
  if (FAILED(hr)) return hr;
  // The adjacency stays valid for the clones, because cloning keeps the order of the faces; an
  // empty list is passed as null.
  const uint32_t* adjacency = c->adjacency.empty() ? nullptr : c->adjacency.data();
  ForEachMesh(c, [&](ID3DXMesh* grown) {
    if (!hadColour) FillMaterialColours(c, grown);
    if (normalMap) ComputeTangentFrame(grown, adjacency, hadNormals);
  });
  return S_OK;
}

// Without shaders: a diffuse colour, and with `multi` at least two coordinate sets.
HRESULT GrowFvf(D3DObjMeshContainer* c, bool multi) {
  const uint32_t fvf = c->SourceMesh()->GetFVF();
  // The code is zero when the mesh's declaration cannot be expressed as an FVF, so there is
  // nothing to extend.
  if (fvf == 0) return E_FAIL;
  uint32_t grown = fvf | D3DFVF_DIFFUSE;
  const uint32_t sets = (fvf & D3DFVF_TEXCOUNT_MASK) >> D3DFVF_TEXCOUNT_SHIFT;
  // The count field is replaced, not added to. Position, normal and one set is 0x112; the diffuse
  // bit makes it 0x152 and two sets make it 0x252.
  if (multi && sets < 2) grown = (grown & ~D3DFVF_TEXCOUNT_MASK) | (2u << D3DFVF_TEXCOUNT_SHIFT);
  if (grown == fvf) return S_OK;
  const HRESULT hr = D3DObjMeshContainer::ReplaceMeshes(c, [&](ID3DXMesh* from, ID3DXMesh** clone) {
    return from->CloneMeshFVF(from->GetOptions(), grown, nullptr, clone);
  });
  if (FAILED(hr)) return hr;
  if ((fvf & D3DFVF_DIFFUSE) == 0) ForEachMesh(c, [&](ID3DXMesh* m) { FillMaterialColours(c, m); });
  return S_OK;
}

}  // namespace

HRESULT GrowSubsetVertexFormat(D3DObjMeshContainer* container, bool multi, bool normalMap) {
  if (container->SourceMesh() == nullptr) return E_FAIL;
  // The FVF path takes no `normalMap`, so without pixel shader support a success does not mean
  // that tangents exist.
  return UsablePixelShader20() ? GrowDeclaration(container, multi, normalMap)
                               : GrowFvf(container, multi);
}

void ArrangeTangentFrame(D3DXVECTOR3* normal, D3DXVECTOR3* tangent, D3DXVECTOR3* binormal) {
  D3DXVECTOR3 cross;
  // The incoming binormal is never read; it is rebuilt from the normal and the tangent. This has
  // to happen before the tangent is turned, and the swap comes last because both steps use the
  // tangent under its old name.
  D3DXVec3Cross(&cross, normal, tangent);
  *binormal = -cross;
  D3DXMATRIX turn;
  D3DXMatrixRotationAxis(&turn, normal, std::atan2(-normal->z, normal->x));
  D3DXVec3TransformNormal(tangent, tangent, &turn);
  std::swap(*tangent, *binormal);
}

std::vector<uint32_t> ReadVertexColours(D3DObjMeshContainer* container) {
  ID3DXMesh* mesh = container->SourceMesh();
  std::vector<uint32_t> colours;
  if (mesh == nullptr) return colours;
  const VertexAccess vertices(mesh);
  const int32_t offset = Offset(mesh, D3DDECLUSAGE_COLOR);
  // An empty result stands for no mesh, a failed lock or no colour element. Otherwise there is one
  // entry per vertex, at the vertex's own index.
  if (!vertices.ok() || offset < 0) return colours;
  for (uint32_t v = 0; v < vertices.count(); ++v)
    colours.push_back(*vertices.At<uint32_t>(v, offset));
  return colours;
}

void ScaleSecondCoordinates(D3DObjMeshContainer* container, const std::vector<uint32_t>& list,
                            float scaleU, float scaleV) {
  ForEachMesh(container, [&](ID3DXMesh* mesh) {
    const VertexAccess vertices(mesh);
    const int32_t first = Offset(mesh, D3DDECLUSAGE_TEXCOORD, 0);
    const int32_t second = Offset(mesh, D3DDECLUSAGE_TEXCOORD, 1);
    if (!vertices.ok()) return;
    for (const uint32_t v : list) {
      const auto* from = vertices.At<float>(v, first);
      auto* to = vertices.At<float>(v, second);
      if (from == nullptr || to == nullptr) continue;
      // The result is always taken from the first set, so a repeated call does not build up: u =
      // 0.5 with scale 4 gives 2 each time. The second set must exist already, from
      // `GrowSubsetVertexFormat` with `multi`; without it the vertices are skipped.
      to[0] = from[0] * scaleU;
      to[1] = from[1] * scaleV;
    }
  });
}

void SetVertexAlpha(D3DObjMeshContainer* container, const std::vector<uint32_t>& list,
                    uint8_t alpha) {
  ForEachMesh(container, [&](ID3DXMesh* mesh) {
    const VertexAccess vertices(mesh);
    const int32_t offset = Offset(mesh, D3DDECLUSAGE_COLOR);
    if (!vertices.ok()) return;
    for (const uint32_t v : list)
      if (auto* colour = vertices.At<uint32_t>(v, offset))
        *colour = (*colour & 0x00FFFFFFu) | (uint32_t{alpha} << 24);
  });
}
