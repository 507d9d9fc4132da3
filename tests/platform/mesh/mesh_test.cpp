// Meshes: vertex layouts and their FVFs, clones into another layout, the attribute table and
// drawing one subset, adjacency and computed normals.
#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "platform/d3dx/d3dx_mesh.h"

namespace {

TEST(MeshFormat, FvfAndDeclarationDescribeTheSameBytes) {
  const struct {
    uint32_t fvf;
    uint32_t size;
    uint32_t elements;
  } cases[] = {
      {D3DFVF_XYZ, 12, 1},
      {D3DFVF_XYZ | D3DFVF_NORMAL | D3DFVF_TEX1, 32, 3},
      {D3DFVF_XYZ | D3DFVF_DIFFUSE | D3DFVF_TEX1, 24, 3},                       // 0x142
      {D3DFVF_XYZRHW | D3DFVF_DIFFUSE | D3DFVF_SPECULAR | D3DFVF_TEX1, 32, 4},  // 0x1C4
      {D3DFVF_XYZ | D3DFVF_TEX2 | D3DFVF_TEXCOORDSIZE3(1), 32, 3},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.fvf);
    D3DVERTEXELEMENT9 decl[MAX_FVF_DECL_SIZE];
    ASSERT_EQ(D3DXDeclaratorFromFVF(c.fvf, decl), D3D_OK);
    EXPECT_EQ(D3DXGetDeclLength(decl), c.elements);
    EXPECT_EQ(D3DXGetDeclVertexSize(decl, 0), c.size);
    EXPECT_EQ(D3DXGetFVFVertexSize(c.fvf), c.size);
    uint32_t back = 0;
    ASSERT_EQ(D3DXFVFFromDeclarator(decl, &back), D3D_OK);
    EXPECT_EQ(back, c.fvf);
  }
  // A colour after the texture coordinates has no FVF; blend weights are not described.
  const D3DVERTEXELEMENT9 late[] = {{0, 0, D3DDECLTYPE_FLOAT3, 0, D3DDECLUSAGE_POSITION, 0},
                                    {0, 12, D3DDECLTYPE_FLOAT2, 0, D3DDECLUSAGE_TEXCOORD, 0},
                                    {0, 20, D3DDECLTYPE_D3DCOLOR, 0, D3DDECLUSAGE_COLOR, 0},
                                    D3DDECL_END()};
  uint32_t fvf = 0;
  EXPECT_EQ(D3DXFVFFromDeclarator(late, &fvf), D3DERR_INVALIDCALL);
  D3DVERTEXELEMENT9 decl[MAX_FVF_DECL_SIZE];
  EXPECT_EQ(D3DXDeclaratorFromFVF(D3DFVF_XYZB2, decl), D3DERR_INVALIDCALL);
}

struct PosTex {
  float x, y, z, u, v;
};

// Two triangles of a unit square in subsets 1 and 0 (in that face order).
ID3DXMesh* Square() {
  ID3DXMesh* mesh = nullptr;
  EXPECT_EQ(D3DXCreateMeshFVF(2, 4, D3DXMESH_MANAGED, D3DFVF_XYZ | D3DFVF_TEX1, nullptr, &mesh),
            D3D_OK);
  PosTex* v = nullptr;
  mesh->LockVertexBuffer(0, reinterpret_cast<void**>(&v));
  const PosTex corners[] = {{0, 0, 0, 0, 1}, {0, 1, 0, 0, 0}, {1, 1, 0, 1, 0}, {1, 0, 0, 1, 1}};
  std::memcpy(v, corners, sizeof corners);
  mesh->UnlockVertexBuffer();
  uint16_t* i = nullptr;
  mesh->LockIndexBuffer(0, reinterpret_cast<void**>(&i));
  const uint16_t indices[] = {0, 1, 2, 0, 2, 3};
  std::memcpy(i, indices, sizeof indices);
  mesh->UnlockIndexBuffer();
  uint32_t* a = nullptr;
  mesh->LockAttributeBuffer(0, &a);
  a[0] = 1;
  a[1] = 0;
  mesh->UnlockAttributeBuffer();
  return mesh;
}

TEST(Mesh, CloneIntoALayoutWithAColourKeepsTheOtherElements) {
  ID3DXMesh* mesh = Square();
  D3DVERTEXELEMENT9 decl[MAX_FVF_DECL_SIZE];
  mesh->GetDeclaration(decl);
  const uint32_t n = D3DXGetDeclLength(decl);
  decl[n] = {0, 20, D3DDECLTYPE_D3DCOLOR, 0, D3DDECLUSAGE_COLOR, 0};
  decl[n + 1] = D3DDECL_END();
  ID3DXMesh* clone = nullptr;
  ASSERT_EQ(mesh->CloneMesh(mesh->GetOptions(), decl, nullptr, &clone), D3D_OK);
  EXPECT_EQ(clone->GetNumBytesPerVertex(), 24u);
  EXPECT_EQ(clone->GetFVF(), 0u);  // colour after texture coordinates: declaration only
  EXPECT_EQ(clone->GetOptions(), static_cast<uint32_t>(D3DXMESH_MANAGED));
  uint8_t* v = nullptr;
  clone->LockVertexBuffer(D3DLOCK_READONLY, reinterpret_cast<void**>(&v));
  PosTex third;
  std::memcpy(&third, v + 2 * 24, sizeof third);
  EXPECT_EQ(third.x, 1.0f);
  EXPECT_EQ(third.u, 1.0f);
  uint32_t colour = 7;
  std::memcpy(&colour, v + 2 * 24 + 20, 4);
  EXPECT_EQ(colour, 0u);
  clone->UnlockVertexBuffer();

  // By FVF, with 32-bit indices: the faces and attributes come along.
  ID3DXMesh* wide = nullptr;
  ASSERT_EQ(
      mesh->CloneMeshFVF(D3DXMESH_32BIT, D3DFVF_XYZ | D3DFVF_DIFFUSE | D3DFVF_TEX1, nullptr, &wide),
      D3D_OK);
  uint32_t* i = nullptr;
  wide->LockIndexBuffer(0, reinterpret_cast<void**>(&i));
  EXPECT_EQ(std::vector<uint32_t>(i, i + 6), (std::vector<uint32_t>{0, 1, 2, 0, 2, 3}));
  uint32_t* a = nullptr;
  wide->LockAttributeBuffer(0, &a);
  EXPECT_EQ(a[0], 1u);
  wide->Release();
  clone->Release();
  mesh->Release();
}

TEST(Mesh, DrawSubsetHandsTheSubsetsTrianglesToTheDevice) {
  ID3DXMesh* mesh = Square();
  std::vector<std::vector<uint16_t>> drawn;
  D3DXSetSubsetDrawHookForTest([&](const D3DXSubsetDraw& d) {
    const auto* i = static_cast<const uint16_t*>(d.indices);
    drawn.emplace_back(i, i + 3 * d.primitiveCount);
    EXPECT_EQ(d.fvf, static_cast<uint32_t>(D3DFVF_XYZ | D3DFVF_TEX1));
    EXPECT_EQ(d.stride, 20u);
    EXPECT_EQ(d.indexFormat, D3DFMT_INDEX16);
    return D3D_OK;
  });
  // Without a table the subset's faces are gathered where they lie.
  EXPECT_EQ(mesh->DrawSubset(0), D3D_OK);
  EXPECT_EQ(mesh->DrawSubset(5), D3D_OK);  // no faces: nothing drawn
  ASSERT_EQ(drawn.size(), 1u);
  EXPECT_EQ(drawn[0], (std::vector<uint16_t>{0, 2, 3}));

  std::vector<uint32_t> remap;
  ASSERT_EQ(mesh->SortByAttribute(&remap), D3D_OK);
  EXPECT_EQ(remap, (std::vector<uint32_t>{1, 0}));
  D3DXATTRIBUTERANGE table[2];
  uint32_t size = 2;
  mesh->GetAttributeTable(table, &size);
  ASSERT_EQ(size, 2u);
  EXPECT_EQ(table[0].AttribId, 0u);
  EXPECT_EQ(table[1].FaceStart, 1u);
  EXPECT_EQ(table[1].VertexStart, 0u);
  EXPECT_EQ(table[1].VertexCount, 3u);
  mesh->DrawSubset(1);
  ASSERT_EQ(drawn.size(), 2u);
  EXPECT_EQ(drawn[1], (std::vector<uint16_t>{0, 1, 2}));
  D3DXSetSubsetDrawHookForTest(nullptr);
  // Through the device itself: a mesh made without one has nothing to draw with.
  EXPECT_EQ(mesh->DrawSubset(1), D3DERR_INVALIDCALL);
  // A table beyond the faces is refused.
  const D3DXATTRIBUTERANGE beyond = {0, 1, 2, 0, 4};
  EXPECT_EQ(mesh->SetAttributeTable(&beyond, 1), D3DERR_INVALIDCALL);
  mesh->Release();
}

TEST(Mesh, AdjacencyAndNormalsFollowSharedPositions) {
  // The square again, with a normal, and its second triangle on vertices of its own at the same
  // places as the first's (as a seam of texture coordinates splits them).
  ID3DXMesh* mesh = nullptr;
  ASSERT_EQ(D3DXCreateMeshFVF(2, 6, 0, D3DFVF_XYZ | D3DFVF_NORMAL, nullptr, &mesh), D3D_OK);
  float* v = nullptr;
  mesh->LockVertexBuffer(0, reinterpret_cast<void**>(&v));
  const float p[6][3] = {{0, 0, 0}, {0, 1, 0}, {1, 1, 0}, {0, 0, 0}, {1, 1, 0}, {1, 0, 0.5f}};
  for (int i = 0; i < 6; ++i) std::memcpy(v + i * 6, p[i], 12);
  uint16_t* i = nullptr;
  mesh->LockIndexBuffer(0, reinterpret_cast<void**>(&i));
  const uint16_t indices[] = {0, 1, 2, 3, 4, 5};
  std::memcpy(i, indices, sizeof indices);
  uint32_t adjacency[6];
  ASSERT_EQ(mesh->GenerateAdjacency(0.0f, adjacency), D3D_OK);
  EXPECT_EQ(std::vector<uint32_t>(adjacency, adjacency + 6),
            (std::vector<uint32_t>{0xFFFFFFFF, 0xFFFFFFFF, 1, 0, 0xFFFFFFFF, 0xFFFFFFFF}));

  // Clockwise as seen from -z: the first face faces -z.
  ASSERT_EQ(D3DXComputeNormals(mesh, nullptr), D3D_OK);
  EXPECT_NEAR(v[1 * 6 + 5], -1.0f, 1e-6f);
  const float split = v[0 * 6 + 3];  // vertex 0 alone: the first face only
  EXPECT_EQ(split, 0.0f);
  // With adjacency the two vertices at the origin are one point with one (averaged) normal.
  ASSERT_EQ(D3DXComputeNormals(mesh, adjacency), D3D_OK);
  EXPECT_EQ(v[0 * 6 + 3], v[3 * 6 + 3]);
  EXPECT_GT(v[3 * 6 + 3], 0.0f);
  D3DXVECTOR3 n(v[3], v[4], v[5]);
  EXPECT_NEAR(D3DXVec3Length(&n), 1.0f, 1e-5f);
  mesh->Release();

  // No normal element: refused.
  ID3DXMesh* bare = Square();
  EXPECT_EQ(D3DXComputeNormals(bare, nullptr), D3DERR_INVALIDCALL);
  bare->Release();
}

}  // namespace
