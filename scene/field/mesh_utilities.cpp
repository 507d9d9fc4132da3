// Mesh boxes, subset vertex lists, the stencil test of the depth format and the device viewport.
#include "scene/field/mesh_utilities.h"

#include <algorithm>
#include <cfloat>

#include "media/device/d3d_application.h"

namespace {

// A read-only lock of the mesh's vertices, released with the object.
class VertexLock {
 public:
  // Takes no reference, so the mesh must outlive the lock. Check `result()` before reading any
  // position.
  explicit VertexLock(ID3DXMesh* mesh) : mesh_(mesh) {
    result_ = mesh->LockVertexBuffer(D3DLOCK_READONLY, &data_);
  }
  ~VertexLock() {
    if (SUCCEEDED(result_)) mesh_->UnlockVertexBuffer();
  }
  // A copy would unlock the same buffer a second time.
  VertexLock(const VertexLock&) = delete;
  VertexLock& operator=(const VertexLock&) = delete;

  HRESULT result() const { return result_; }
  const D3DXVECTOR3& Position(uint32_t vertex) const {
    // Takes the position to be the first three floats of a vertex: with a stride of 32, vertex 3
    // is read at byte 96. The index is not checked here, so callers keep it below the vertex
    // count.
    return *reinterpret_cast<const D3DXVECTOR3*>(static_cast<const uint8_t*>(data_) +
                                                 static_cast<size_t>(vertex) * stride());
  }
  const D3DXVECTOR3* first() const { return static_cast<const D3DXVECTOR3*>(data_); }
  uint32_t stride() const { return mesh_->GetNumBytesPerVertex(); }

 private:
  ID3DXMesh* mesh_;
  void* data_ = nullptr;
  HRESULT result_;
};

// An inverted box, so that the first point included sets both ends. If no point follows, the box
// stays inverted, with its minimum above its maximum.
void StartEmptyBox(D3DXVECTOR3* minimum, D3DXVECTOR3* maximum) {
  *minimum = D3DXVECTOR3{FLT_MAX, FLT_MAX, FLT_MAX};
  *maximum = D3DXVECTOR3{-FLT_MAX, -FLT_MAX, -FLT_MAX};
}

uint32_t IndexAt(const void* indices, bool wide, size_t i) {
  return wide ? static_cast<const uint32_t*>(indices)[i] : static_cast<const uint16_t*>(indices)[i];
}

}  // namespace

void IncludeInBox(const D3DXVECTOR3& p, D3DXVECTOR3* minimum, D3DXVECTOR3* maximum) {
  minimum->x = std::min(minimum->x, p.x);
  minimum->y = std::min(minimum->y, p.y);
  minimum->z = std::min(minimum->z, p.z);
  maximum->x = std::max(maximum->x, p.x);
  maximum->y = std::max(maximum->y, p.y);
  maximum->z = std::max(maximum->z, p.z);
}

HRESULT ComputeMeshBox(ID3DXMesh* mesh, const D3DXMATRIX* matrix, D3DXVECTOR3* minimum,
                       D3DXVECTOR3* maximum) {
  const VertexLock lock(mesh);
  if (FAILED(lock.result())) return lock.result();
  const uint32_t count = mesh->GetNumVertices();
  if (matrix == nullptr)
    return D3DXComputeBoundingBox(lock.first(), count, lock.stride(), minimum, maximum);
  StartEmptyBox(minimum, maximum);
  for (uint32_t v = 0; v < count; ++v) {
    D3DXVECTOR3 p;
    // Each vertex is transformed before it is included; turning only the two corners of an
    // untransformed box would not give the box of the turned mesh.
    D3DXVec3TransformCoord(&p, &lock.Position(v), matrix);
    IncludeInBox(p, minimum, maximum);
  }
  return S_OK;
}

HRESULT CollectSubsetVertices(std::vector<uint32_t>* list, ID3DXMesh* mesh, uint32_t subset) {
  list->clear();
  uint32_t ranges = 0;
  // The first call, without a table, only asks for the number of ranges, and the second fills the
  // table. With no ranges the list ends up empty and the result is still S_OK.
  HRESULT hr = mesh->GetAttributeTable(nullptr, &ranges);
  if (FAILED(hr)) return hr;
  std::vector<D3DXATTRIBUTERANGE> table(ranges);
  if (ranges != 0) hr = mesh->GetAttributeTable(table.data(), &ranges);
  if (FAILED(hr)) return hr;
  void* indices = nullptr;
  hr = mesh->LockIndexBuffer(D3DLOCK_READONLY, &indices);
  if (FAILED(hr)) return hr;
  const bool wide = (mesh->GetOptions() & D3DXMESH_32BIT) != 0;
  const uint32_t faces = mesh->GetNumFaces();
  for (const D3DXATTRIBUTERANGE& range : table) {
    if (range.AttribId != subset) continue;
    // Cut to the mesh's face count, so a range that runs past it does not read beyond the index
    // buffer.
    const uint32_t end = std::min(faces, range.FaceStart + range.FaceCount);
    // Three indices per face: a range starting at face 2 with 2 faces reads indices 6 to 11.
    for (size_t i = size_t{range.FaceStart} * 3; i < size_t{end} * 3; ++i)
      list->push_back(IndexAt(indices, wide, i));
  }
  mesh->UnlockIndexBuffer();
  // `unique` removes only equal neighbours, so the sort has to come first: 5, 2, 5, 3 becomes 2,
  // 3, 5.
  std::sort(list->begin(), list->end());
  list->erase(std::unique(list->begin(), list->end()), list->end());
  return S_OK;
}

HRESULT ComputeIndexedBox(ID3DXMesh* mesh, const std::vector<uint32_t>& list, D3DXVECTOR3* minimum,
                          D3DXVECTOR3* maximum) {
  const VertexLock lock(mesh);
  if (FAILED(lock.result())) return lock.result();
  StartEmptyBox(minimum, maximum);
  // Listed vertices outside the mesh are skipped. An empty list gives S_OK with the box still
  // inverted.
  const uint32_t count = mesh->GetNumVertices();
  for (const uint32_t v : list)
    if (v < count) IncludeInBox(lock.Position(v), minimum, maximum);
  return S_OK;
}

HRESULT SubsetFirstFaceNormal(ID3DXMesh* mesh, uint32_t subset, D3DXVECTOR3* normal) {
  uint32_t ranges = 0;
  HRESULT hr = mesh->GetAttributeTable(nullptr, &ranges);
  std::vector<D3DXATTRIBUTERANGE> table(ranges);
  if (SUCCEEDED(hr) && ranges != 0) hr = mesh->GetAttributeTable(table.data(), &ranges);
  if (FAILED(hr)) return hr;
  // Takes the first matching range in table order that has faces and starts inside the mesh,
  // passing over empty ranges.
  const auto range = std::find_if(table.begin(), table.end(), [&](const D3DXATTRIBUTERANGE& r) {
    return r.AttribId == subset && r.FaceCount != 0 && r.FaceStart < mesh->GetNumFaces();
  });
  if (range == table.end()) return E_FAIL;
  void* indices = nullptr;
  hr = mesh->LockIndexBuffer(D3DLOCK_READONLY, &indices);
  if (FAILED(hr)) return hr;
  const bool wide = (mesh->GetOptions() & D3DXMESH_32BIT) != 0;
  uint32_t corner[3];
  for (size_t i = 0; i < 3; ++i)
    corner[i] = IndexAt(indices, wide, size_t{range->FaceStart} * 3 + i);
  // The three indices are copied by now, so the index buffer is released before the returns below
  // can leave the function.
  mesh->UnlockIndexBuffer();
  const VertexLock lock(mesh);
  if (FAILED(lock.result())) return lock.result();
  // `Position` does no range check, so the corners are checked before it reads them.
  for (const uint32_t v : corner)
    if (v >= mesh->GetNumVertices()) return E_FAIL;
  const D3DXVECTOR3 a = lock.Position(corner[1]) - lock.Position(corner[0]);
  const D3DXVECTOR3 b = lock.Position(corner[2]) - lock.Position(corner[0]);
  // The sign follows the winding: edges (1,0,0) and (0,0,1) give (0,-1,0), and swapping them gives
  // (0,1,0).
  D3DXVec3Cross(normal, &a, &b);
  D3DXVec3Normalize(normal, normal);
  return S_OK;
}

bool DepthFormatHasStencil() {
  if (TheD3DApplication == nullptr) return false;
  const D3DFORMAT format = TheD3DApplication->presentParameters.AutoDepthStencilFormat;
  return format == D3DFMT_D15S1 || format == D3DFMT_D24S8 || format == D3DFMT_D24X4S4;
}

HRESULT SetDeviceViewport(const RECT* rect, float minZ, float maxZ) {
  if (TheD3DApplication == nullptr) return E_FAIL;
  // Zeroed, so X and Y are already the origin when no rectangle is given.
  D3DVIEWPORT9 viewport{};
  if (rect != nullptr) {
    // The fields are unsigned, so left and top must not be negative, nor right and bottom lie
    // before them.
    viewport.X = static_cast<uint32_t>(rect->left);
    viewport.Y = static_cast<uint32_t>(rect->top);
    viewport.Width = static_cast<uint32_t>(rect->right - rect->left);
    viewport.Height = static_cast<uint32_t>(rect->bottom - rect->top);
  } else {
    viewport.Width = TheD3DApplication->presentParameters.BackBufferWidth;
    viewport.Height = TheD3DApplication->presentParameters.BackBufferHeight;
  }
  viewport.MinZ = minZ;
  viewport.MaxZ = maxZ;
  return D3D_SetViewport(viewport);
}
