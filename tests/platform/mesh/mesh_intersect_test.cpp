// A ray against one subset of a mesh: the nearest crossing with its barycentric weights, every
// crossing, faces of other subsets, rays that start past a face or run beside it.
#include <gtest/gtest.h>

#include <cstring>

#include "platform/d3dx/d3dx_mesh.h"

namespace {

// Three unit triangles facing the ray along +z: at z = 2 (subset 1), z = 1 (subset 0) and z = 3
// (subset 1), each with corners (0,0), (1,0), (0,1).
ID3DXMesh* Stack() {
  ID3DXMesh* mesh = nullptr;
  EXPECT_EQ(D3DXCreateMeshFVF(3, 9, 0, D3DFVF_XYZ, nullptr, &mesh), D3D_OK);
  float* v = nullptr;
  mesh->LockVertexBuffer(0, reinterpret_cast<void**>(&v));
  const float depth[3] = {2, 1, 3};
  for (int f = 0; f < 3; ++f) {
    const float corners[9] = {0, 0, depth[f], 1, 0, depth[f], 0, 1, depth[f]};
    // Nine floats make one face, three corners of x, y and z without padding, so face f starts at
    // float f * 9.
    std::memcpy(v + f * 9, corners, sizeof corners);
  }
  mesh->UnlockVertexBuffer();
  uint16_t* indices = nullptr;
  mesh->LockIndexBuffer(0, reinterpret_cast<void**>(&indices));
  // No corners are shared: face f uses vertices 3f to 3f + 2, which keeps its depth independent of
  // the others.
  for (uint16_t i = 0; i < 9; ++i) indices[i] = i;
  mesh->UnlockIndexBuffer();
  uint32_t* attributes = nullptr;
  mesh->LockAttributeBuffer(0, &attributes);
  attributes[0] = 1, attributes[1] = 0, attributes[2] = 1;
  mesh->UnlockAttributeBuffer();
  return mesh;
}

TEST(MeshIntersect, NearestCrossingOfTheSubsetAndAllOfThem) {
  ID3DXMesh* mesh = Stack();
  // The direction is two units long on purpose: the plane z = 2 is reached at 2 / 2 = 1, so a
  // distance in world units would show up as 2.
  const D3DXVECTOR3 start(0.25f, 0.5f, 0), along(0, 0, 2);
  BOOL hit = FALSE;
  uint32_t face = 99, count = 0;
  float u = 0, v = 0, distance = 0;
  ID3DXBuffer* all = nullptr;
  ASSERT_EQ(
      D3DXIntersectSubset(mesh, 1, &start, &along, &hit, &face, &u, &v, &distance, &all, &count),
      D3D_OK);
  EXPECT_TRUE(hit);
  EXPECT_EQ(face, 0u) << "subset 0's nearer face is not counted";
  // With corners (0,0), (1,0) and (0,1), the weights of the second and third corner equal the x
  // and y of the crossing.
  EXPECT_NEAR(u, 0.25f, 1e-6f);
  EXPECT_NEAR(v, 0.5f, 1e-6f);
  EXPECT_NEAR(distance, 1.0f, 1e-6f) << "in units of the direction";
  ASSERT_EQ(count, 2u);
  ASSERT_NE(all, nullptr);
  ASSERT_EQ(all->GetBufferSize(), 2 * sizeof(D3DXINTERSECTINFO));
  const auto* hits = static_cast<const D3DXINTERSECTINFO*>(all->GetBufferPointer());
  // Face numbers count through the whole mesh, not within the subset: the second hit is face 2, at
  // 3 / 2 = 1.5.
  EXPECT_EQ(hits[1].FaceIndex, 2u);
  EXPECT_NEAR(hits[1].Dist, 1.5f, 1e-6f);
  all->Release();
  mesh->Release();
}

TEST(MeshIntersect, MissesLeaveNoHits) {
  ID3DXMesh* mesh = Stack();
  struct Case {
    D3DXVECTOR3 start, along;
    uint32_t subset;
    const char* what;
  };
  // In the second case x and y each lie within 0 to 1, but their sum of 1.5 is past the slanted
  // edge, where x + y = 1.
  const Case cases[] = {
      {{0.25f, 0.5f, 4}, {0, 0, 1}, 1, "every face behind the start"},
      {{0.75f, 0.75f, 0}, {0, 0, 1}, 1, "beside the triangles"},
      {{0.25f, 0.5f, 2}, {1, 0, 0}, 1, "in a face's plane"},
      {{0.25f, 0.5f, 0}, {0, 0, 1}, 7, "a subset without faces"},
  };
  for (const Case& c : cases) {
    // The outputs start with values a miss must not leave, so the checks fail unless the call
    // overwrites them; the made-up pointer is only compared, never followed.
    BOOL hit = TRUE;
    uint32_t count = 5;
    ID3DXBuffer* all = reinterpret_cast<ID3DXBuffer*>(1);
    ASSERT_EQ(D3DXIntersectSubset(mesh, c.subset, &c.start, &c.along, &hit, nullptr, nullptr,
                                  nullptr, nullptr, &all, &count),
              D3D_OK)
        << c.what;
    EXPECT_FALSE(hit) << c.what;
    EXPECT_EQ(count, 0u) << c.what;
    EXPECT_EQ(all, nullptr) << c.what;
  }
  mesh->Release();
}

}  // namespace
