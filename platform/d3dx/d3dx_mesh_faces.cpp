// A mesh's vertices and faces held open for a computation over them.
#include "platform/d3dx/d3dx_mesh_faces.h"

// Finds layout elements by usage and keeps a mesh's two buffers locked while a computation runs.
// The constructor takes both locks or neither and the destructor gives them back. In between, Face
// turns a face number into three checked vertex numbers, which Vertex and Vector3At turn into
// addresses without a check of their own.
int FindDeclElement(const D3DVERTEXELEMENT9* declaration, uint8_t usage, uint8_t usageIndex,
                    uint8_t type) {
  for (uint32_t i = 0; i < MAXD3DDECLLENGTH && declaration[i].Stream != 0xFF; ++i) {
    const D3DVERTEXELEMENT9& element = declaration[i];
    if (element.Usage == usage && element.UsageIndex == usageIndex && element.Type == type)
      return element.Offset;
  }
  return -1;
}

LockedMeshFaces::LockedMeshFaces(ID3DXMesh* mesh)
    : mesh_(mesh),
      vertexCount_(mesh->GetNumVertices()),
      faceCount_(mesh->GetNumFaces()),
      stride_(mesh->GetNumBytesPerVertex()),
      wide_((mesh->GetOptions() & D3DXMESH_32BIT) != 0) {
  if (FAILED(mesh->LockVertexBuffer(0, reinterpret_cast<void**>(&vertices_)))) return;
  if (SUCCEEDED(mesh->LockIndexBuffer(D3DLOCK_READONLY, &indices_))) return;
  // Undoing the vertex lock here makes Locked() false, so the destructor does not unlock a second
  // time.
  indices_ = nullptr;
  mesh->UnlockVertexBuffer();
  vertices_ = nullptr;
}

LockedMeshFaces::~LockedMeshFaces() {
  if (!Locked()) return;
  mesh_->UnlockIndexBuffer();
  mesh_->UnlockVertexBuffer();
}

bool LockedMeshFaces::Face(uint32_t face, uint32_t corners[3]) const {
  for (uint32_t k = 0; k < 3; ++k) {
    const size_t i = size_t(face) * 3 + k;
    corners[k] = wide_ ? static_cast<const uint32_t*>(indices_)[i]
                       : static_cast<const uint16_t*>(indices_)[i];
    if (corners[k] >= vertexCount_) return false;
  }
  return true;
}
