// Meshes held in processor memory: vertices in an FVF or declaration layout, 16- or 32-bit indices,
// one attribute (subset id) per face, the attribute table, clones, normals and drawing by subset.
#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <vector>

#include "platform/d3d9/d3d9.h"
#include "platform/d3dx/d3dx_buffer.h"
#include "platform/d3dx/d3dx_math.h"

// Mesh creation options.
inline constexpr uint32_t D3DXMESH_32BIT = 0x001;
inline constexpr uint32_t D3DXMESH_SYSTEMMEM = 0x110;
inline constexpr uint32_t D3DXMESH_MANAGED = 0x220;
inline constexpr uint32_t D3DXMESH_WRITEONLY = 0x088;
inline constexpr uint32_t D3DXMESH_DYNAMIC = 0x600;

inline constexpr uint32_t MAX_FVF_DECL_SIZE = MAXD3DDECLLENGTH + 1;

// The faces [FaceStart, FaceStart + FaceCount) of one subset and the vertices they use.
struct D3DXATTRIBUTERANGE {
  uint32_t AttribId;
  uint32_t FaceStart;
  uint32_t FaceCount;
  uint32_t VertexStart;
  uint32_t VertexCount;
};

// A material as a model file gives it; the texture file name is null when it has none.
struct D3DXMATERIAL {
  D3DMATERIAL9 MatD3D;
  char* pTextureFilename;
};

// Vertex layouts. An FVF and the declaration it stands for describe the same bytes.
uint32_t D3DXGetFVFVertexSize(uint32_t fvf);
uint32_t D3DXGetDeclVertexSize(const D3DVERTEXELEMENT9* declaration, uint32_t stream);
uint32_t D3DXGetDeclLength(const D3DVERTEXELEMENT9* declaration);
// D3DERR_INVALIDCALL for an FVF the layer does not describe (blend weights, pre-transformed).
HRESULT D3DXDeclaratorFromFVF(uint32_t fvf, D3DVERTEXELEMENT9 declaration[MAX_FVF_DECL_SIZE]);
// D3DERR_INVALIDCALL when the declaration has no FVF (other orders, types or usages).
HRESULT D3DXFVFFromDeclarator(const D3DVERTEXELEMENT9* declaration, uint32_t* fvf);
// The size in bytes of one element of a declaration type; 0 for an unknown type.
uint32_t D3DXGetDeclTypeSize(uint32_t type);

class ID3DXMesh : public D3DUnknown {
 public:
  virtual uint32_t GetNumFaces() = 0;
  virtual uint32_t GetNumVertices() = 0;
  virtual uint32_t GetFVF() = 0;  // 0 when the declaration has no FVF
  virtual HRESULT GetDeclaration(D3DVERTEXELEMENT9 declaration[MAX_FVF_DECL_SIZE]) = 0;
  virtual uint32_t GetNumBytesPerVertex() = 0;
  virtual uint32_t GetOptions() = 0;
  virtual HRESULT GetDevice(IDirect3DDevice9** device) = 0;

  // The layout changes only when the new one has the same vertex size.
  virtual HRESULT UpdateSemantics(const D3DVERTEXELEMENT9* declaration) = 0;
  virtual HRESULT CloneMeshFVF(uint32_t options, uint32_t fvf, IDirect3DDevice9* device,
                               ID3DXMesh** clone) = 0;
  // Elements of the new layout are copied from the element of the same usage and index, when the
  // mesh has one and its type matches; the rest start as zero bytes.
  virtual HRESULT CloneMesh(uint32_t options, const D3DVERTEXELEMENT9* declaration,
                            IDirect3DDevice9* device, ID3DXMesh** clone) = 0;

  // Locks hand out the processor copy; there is one lock of each kind at a time.
  virtual HRESULT LockVertexBuffer(uint32_t flags, void** data) = 0;
  virtual HRESULT UnlockVertexBuffer() = 0;
  virtual HRESULT LockIndexBuffer(uint32_t flags, void** data) = 0;
  virtual HRESULT UnlockIndexBuffer() = 0;
  virtual HRESULT LockAttributeBuffer(uint32_t flags, uint32_t** data) = 0;
  virtual HRESULT UnlockAttributeBuffer() = 0;

  // With table null, only the size. A mesh whose table was never set answers size 0.
  virtual HRESULT GetAttributeTable(D3DXATTRIBUTERANGE* table, uint32_t* size) = 0;
  virtual HRESULT SetAttributeTable(const D3DXATTRIBUTERANGE* table, uint32_t size) = 0;
  // Sorts the faces by attribute and makes the table; remap (one entry per face, may be null)
  // receives each new face's old index.
  virtual HRESULT SortByAttribute(std::vector<uint32_t>* faceRemap) = 0;

  // Three words per face: the face across each edge, or 0xFFFFFFFF; epsilon compares positions.
  virtual HRESULT GenerateAdjacency(float epsilon, uint32_t* adjacency) = 0;

  // Draws the faces of one subset as a triangle list through the mesh's device.
  virtual HRESULT DrawSubset(uint32_t attribId) = 0;
};

HRESULT D3DXCreateMeshFVF(uint32_t numFaces, uint32_t numVertices, uint32_t options, uint32_t fvf,
                          IDirect3DDevice9* device, ID3DXMesh** mesh);
HRESULT D3DXCreateMesh(uint32_t numFaces, uint32_t numVertices, uint32_t options,
                       const D3DVERTEXELEMENT9* declaration, IDirect3DDevice9* device,
                       ID3DXMesh** mesh);

// Vertex normals: the normalised sum of the normals of the faces that use each vertex, weighted by
// face area. The mesh must have a NORMAL element of three floats. adjacency may be null.
HRESULT D3DXComputeNormals(ID3DXMesh* mesh, const uint32_t* adjacency);

// Vertex tangents (TANGENT, usage index tangentIndex) and binormals (BINORMAL, binormIndex), both
// three floats, along growing u and v of the FLOAT2 texture coordinates texStage, made
// perpendicular to the vertex normal when the mesh has one. Either index may be D3DX_DEFAULT (that
// element is left alone), not both. wrap 1 takes coordinate steps the shorter way round (a seam at
// 1 to 0). The vertices are taken as they are: adjacency is not needed and may be null.
HRESULT D3DXComputeTangent(ID3DXMesh* mesh, uint32_t texStage, uint32_t tangentIndex,
                           uint32_t binormIndex, uint32_t wrap, const uint32_t* adjacency);

// One crossing of a ray with a face: the barycentric weights of the face's second and third
// vertices and the distance in units of the ray's direction.
struct D3DXINTERSECTINFO {
  uint32_t FaceIndex;
  float U;
  float V;
  float Dist;
};

// The ray against the faces of subset attribId, from either side, at or beyond its start: hit, and
// the nearest crossing's face, U, V and distance; with allHits, every crossing in face order
// (null and a count of 0 when there is none). The out pointers but hit may be null.
HRESULT D3DXIntersectSubset(ID3DXMesh* mesh, uint32_t attribId, const D3DXVECTOR3* rayPos,
                            const D3DXVECTOR3* rayDir, BOOL* hit, uint32_t* faceIndex, float* u,
                            float* v, float* dist, ID3DXBuffer** allHits, uint32_t* countOfHits);

// What DrawSubset hands the device: the subset's triangles as indexed primitives from processor
// memory. Tests may replace it; by default it sets the mesh's FVF (or declaration) and draws
// through DrawIndexedPrimitiveUP.
struct D3DXSubsetDraw {
  IDirect3DDevice9* device;
  uint32_t fvf;
  const D3DVERTEXELEMENT9* declaration;
  uint32_t minIndex;
  uint32_t numVertices;
  uint32_t primitiveCount;
  const void* indices;  // 3 x primitiveCount
  D3DFORMAT indexFormat;
  const void* vertices;
  uint32_t stride;
};
using D3DXSubsetDrawHook = std::function<HRESULT(const D3DXSubsetDraw&)>;
// An empty hook restores the default.
void D3DXSetSubsetDrawHookForTest(D3DXSubsetDrawHook hook);
