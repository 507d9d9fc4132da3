// Tangents and binormals of a mesh: the directions of growing u and v, across a wrapped seam, kept
// perpendicular to the normal, and the layouts that are refused.
#include <gtest/gtest.h>

#include <cstring>

#include "platform/d3dx/d3dx_image.h"
#include "platform/d3dx/d3dx_mesh.h"

namespace {

struct TangentVertex {
  float position[3];
  float normal[3];
  float uv[2];
  float tangent[3];
  float binormal[3];
};

constexpr D3DVERTEXELEMENT9 kLayout[] = {{0, 0, D3DDECLTYPE_FLOAT3, 0, D3DDECLUSAGE_POSITION, 0},
                                         {0, 12, D3DDECLTYPE_FLOAT3, 0, D3DDECLUSAGE_NORMAL, 0},
                                         {0, 24, D3DDECLTYPE_FLOAT2, 0, D3DDECLUSAGE_TEXCOORD, 0},
                                         {0, 32, D3DDECLTYPE_FLOAT3, 0, D3DDECLUSAGE_TANGENT, 0},
                                         {0, 44, D3DDECLTYPE_FLOAT3, 0, D3DDECLUSAGE_BINORMAL, 0},
                                         D3DDECL_END()};

// One face in the plane z = 0 facing -z, u growing along +x and v along -y; its normals lean
// towards +x, so that the tangent has to be turned to stay perpendicular.
ID3DXMesh* Face(float uAtRight, const D3DVERTEXELEMENT9* layout = kLayout) {
  ID3DXMesh* mesh = nullptr;
  EXPECT_EQ(D3DXCreateMesh(1, 3, 0, layout, nullptr, &mesh), D3D_OK);
  const float s = 0.6f, c = 0.8f;
  const TangentVertex vertices[3] = {{{0, 0, 0}, {s, 0, -c}, {0.5f, 0}, {}, {}},
                                     {{1, 0, 0}, {s, 0, -c}, {uAtRight, 0}, {}, {}},
                                     {{0, -1, 0}, {s, 0, -c}, {0.5f, 0.4f}, {}, {}}};
  void* data = nullptr;
  mesh->LockVertexBuffer(0, &data);
  std::memcpy(data, vertices, std::min<size_t>(sizeof vertices, 3 * mesh->GetNumBytesPerVertex()));
  mesh->UnlockVertexBuffer();
  uint16_t* indices = nullptr;
  mesh->LockIndexBuffer(0, reinterpret_cast<void**>(&indices));
  indices[0] = 0, indices[1] = 1, indices[2] = 2;
  mesh->UnlockIndexBuffer();
  return mesh;
}

TangentVertex First(ID3DXMesh* mesh) {
  TangentVertex vertex{};
  void* data = nullptr;
  mesh->LockVertexBuffer(D3DLOCK_READONLY, &data);
  std::memcpy(&vertex, data, sizeof vertex);
  mesh->UnlockVertexBuffer();
  return vertex;
}

void ExpectVector(const float (&actual)[3], D3DXVECTOR3 expected, const char* what) {
  D3DXVec3Normalize(&expected, &expected);
  EXPECT_NEAR(actual[0], expected.x, 1e-5f) << what;
  EXPECT_NEAR(actual[1], expected.y, 1e-5f) << what;
  EXPECT_NEAR(actual[2], expected.z, 1e-5f) << what;
}

TEST(MeshTangents, FollowGrowingCoordinatesPerpendicularToTheNormal) {
  struct Case {
    float uAtRight;
    uint32_t wrap;
    float along;  // +1: u grows along +x
  };
  // From 0.5, a step to 0.9 grows and one to 0.1 shrinks; with wrapping, a step of +0.6 is -0.4
  // the short way round and one of -0.6 is +0.4.
  // A face spanning the texture once (0.5 to 1.5, as a box's side from 0 to 1) has no shorter way
  // round: wrapping keeps its step.
  for (const Case& c : {Case{0.9f, 0, 1}, Case{0.1f, 0, -1}, Case{1.1f, 1, -1}, Case{-0.1f, 1, 1},
                        Case{1.5f, 1, 1}}) {
    ID3DXMesh* mesh = Face(c.uAtRight);
    ASSERT_EQ(D3DXComputeTangent(mesh, 0, 0, 0, c.wrap, nullptr), D3D_OK);
    const TangentVertex v = First(mesh);
    // +x without its part along the normal (0.6, 0, -0.8).
    ExpectVector(v.tangent, D3DXVECTOR3(0.64f, 0, 0.48f) * c.along, "tangent");
    ExpectVector(v.binormal, D3DXVECTOR3(0, -1, 0), "binormal");
    mesh->Release();
  }
}

TEST(MeshTangents, DefaultIndexLeavesItsElementAndLayoutsWithoutTheElementsAreRefused) {
  ID3DXMesh* mesh = Face(0.9f);
  ASSERT_EQ(D3DXComputeTangent(mesh, 0, D3DX_DEFAULT, 0, 0, nullptr), D3D_OK);
  const TangentVertex v = First(mesh);
  EXPECT_EQ(v.tangent[0], 0.0f) << "tangents left alone";
  EXPECT_NEAR(v.binormal[1], -1.0f, 1e-5f);
  EXPECT_EQ(D3DXComputeTangent(mesh, 0, D3DX_DEFAULT, D3DX_DEFAULT, 0, nullptr),
            D3DERR_INVALIDCALL);
  EXPECT_EQ(D3DXComputeTangent(mesh, 1, 0, 0, 0, nullptr), D3DERR_INVALIDCALL)
      << "no coordinates of stage 1";
  EXPECT_EQ(D3DXComputeTangent(mesh, D3DX_DEFAULT, 0, 0, 0, nullptr), D3DERR_INVALIDCALL);
  mesh->Release();

  const D3DVERTEXELEMENT9 untangled[] = {kLayout[0], kLayout[1], kLayout[2], D3DDECL_END()};
  ID3DXMesh* bare = Face(0.9f, untangled);
  EXPECT_EQ(D3DXComputeTangent(bare, 0, 0, 0, 0, nullptr), D3DERR_INVALIDCALL);
  bare->Release();
}

}  // namespace
