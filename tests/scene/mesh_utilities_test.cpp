// The subset vertex list of a mesh with 32-bit indices, the boxes of a mesh and of listed vertices,
// the fog factor pre-transformed quads carry, and brightness scaling.
#include "scene/field/mesh_utilities.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>

#include "scene/field/field_background.h"

namespace {

// 70,000 vertices along x (vertex k at (k, k % 7, 0)) and two faces: face 0 of subset 0 uses
// vertices 0, 1 and 2, face 1 of subset 1 uses the last three.
ID3DXMesh* WideMesh() {
  constexpr uint32_t kVertices = 70000;
  ID3DXMesh* mesh = nullptr;
  EXPECT_EQ(D3DXCreateMeshFVF(2, kVertices, D3DXMESH_32BIT, D3DFVF_XYZ, nullptr, &mesh), D3D_OK);
  float* v = nullptr;
  mesh->LockVertexBuffer(0, reinterpret_cast<void**>(&v));
  for (uint32_t k = 0; k < kVertices; ++k) {
    v[k * 3] = static_cast<float>(k);
    v[k * 3 + 1] = static_cast<float>(k % 7);
    v[k * 3 + 2] = 0;
  }
  mesh->UnlockVertexBuffer();
  uint32_t* i = nullptr;
  mesh->LockIndexBuffer(0, reinterpret_cast<void**>(&i));
  const uint32_t indices[] = {0, 1, 2, kVertices - 1, kVertices - 2, kVertices - 3};
  std::memcpy(i, indices, sizeof indices);
  mesh->UnlockIndexBuffer();
  uint32_t* a = nullptr;
  mesh->LockAttributeBuffer(0, &a);
  a[0] = 0;
  a[1] = 1;
  mesh->UnlockAttributeBuffer();
  mesh->SortByAttribute(nullptr);
  return mesh;
}

TEST(MeshUtilities, SubsetListsKeepIndicesBeyondSixteenBitsAndGiveTheirBox) {
  ID3DXMesh* mesh = WideMesh();
  std::vector<uint32_t> list;
  ASSERT_EQ(CollectSubsetVertices(&list, mesh, 1), S_OK);
  EXPECT_EQ(list, (std::vector<uint32_t>{69997, 69998, 69999}));
  D3DXVECTOR3 low, high;
  ASSERT_EQ(ComputeIndexedBox(mesh, list, &low, &high), S_OK);
  EXPECT_EQ(low.x, 69997);
  EXPECT_EQ(high.y, 6);  // 69998 % 7
  ASSERT_EQ(CollectSubsetVertices(&list, mesh, 2), S_OK);
  EXPECT_TRUE(list.empty());

  D3DXMATRIX half;
  D3DXMatrixScaling(&half, 0.5f, 1, 1);
  ASSERT_EQ(ComputeMeshBox(mesh, &half, &low, &high), S_OK);
  EXPECT_EQ(high.x, 69999 * 0.5f);
  mesh->Release();
}

TEST(FieldBackground, FogAlphaCarriesEachModesFactorAndLeavesOtherModesAlone) {
  struct Case {
    int32_t mode;
    float startOrDensity, end, distance;
    D3DCOLOR expected;
  };
  const Case cases[] = {
      {D3DFOG_LINEAR, 100, 300, 200, 0x7F123456},  // halfway: trunc(0.5 x 255)
      {D3DFOG_LINEAR, 100, 300, 50, 0xFF123456},   // before the start: clamped to 1
      {D3DFOG_LINEAR, 100, 300, 400, 0x00123456},  // past the end: clamped to 0
      {D3DFOG_LINEAR, 100, 100, 50, 0xFF123456},   // an empty range fogs only past its end
      {D3DFOG_EXP, 0.01f, 0, 100, (static_cast<D3DCOLOR>(255 / std::exp(1.0f)) << 24) | 0x123456},
      {D3DFOG_EXP2, 0.01f, 0, 100, (static_cast<D3DCOLOR>(255 / std::exp(1.0f)) << 24) | 0x123456},
      {D3DFOG_NONE, 100, 300, 200, 0xAB123456},
  };
  for (const Case& c : cases) {
    EffectFog fog;
    fog.mode = c.mode;
    fog.startOrDensity = c.startOrDensity;
    fog.end = c.end;
    EXPECT_EQ(FogAlpha(0xAB123456, fog, c.distance), c.expected) << c.mode << " " << c.distance;
  }
}

TEST(FieldBackground, BrightnessScalesEachChannelAndSaturates) {
  EXPECT_EQ(ScaleBrightness(0xFF806040, 0.5f), 0x80403020u);
  EXPECT_EQ(ScaleBrightness(0xFF806040, 2.0f), 0xFFFFC080u);
  EXPECT_EQ(ScaleBrightness(0xFF806040, -1.0f), 0u);
}

}  // namespace
