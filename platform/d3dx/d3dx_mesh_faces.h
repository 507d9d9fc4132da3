// A mesh's vertices and faces held open for a computation over them: both buffers locked for the
// object's life, indices read in either width, elements of the layout found by usage.
#pragma once

#include <cstdint>
#include <cstring>

#include "platform/d3dx/d3dx_mesh.h"

// The byte offset of the element of that usage, usage index and type; -1 when there is none.
int FindDeclElement(const D3DVERTEXELEMENT9* declaration, uint8_t usage, uint8_t usageIndex,
                    uint8_t type);

class LockedMeshFaces {
 public:
  explicit LockedMeshFaces(ID3DXMesh* mesh);
  ~LockedMeshFaces();
  LockedMeshFaces(const LockedMeshFaces&) = delete;
  LockedMeshFaces& operator=(const LockedMeshFaces&) = delete;

  bool Locked() const { return vertices_ != nullptr && indices_ != nullptr; }
  uint32_t VertexCount() const { return vertexCount_; }
  uint32_t FaceCount() const { return faceCount_; }
  // The three vertices of the face; false when one lies beyond the vertex buffer.
  bool Face(uint32_t face, uint32_t corners[3]) const;
  uint8_t* Vertex(uint32_t vertex) const { return vertices_ + size_t(vertex) * stride_; }
  D3DXVECTOR3 Vector3At(uint32_t vertex, int offset) const {
    D3DXVECTOR3 value;
    std::memcpy(&value.x, Vertex(vertex) + offset, sizeof value);
    return value;
  }

 private:
  ID3DXMesh* mesh_;
  uint8_t* vertices_ = nullptr;
  void* indices_ = nullptr;
  uint32_t vertexCount_;
  uint32_t faceCount_;
  uint32_t stride_;
  bool wide_;
};
