// Processor skinning of a two-bone strip against positions and normals worked out by hand, and the
// skin's bookkeeping of influences, layouts and clones.
#include <gtest/gtest.h>

#include <cmath>

#include "platform/d3dx/d3dx_skin.h"

namespace {

struct Vertex {
  D3DXVECTOR3 p, n;
};

constexpr float kQuarter = 1.57079632679f;

// Bone 0 stays put; bone 1 sits at (0,1,0), turned a quarter about y. Vertex 0 follows bone 0,
// vertex 1 both by halves, vertex 2 bone 1 alone, vertex 3 no bone.
TEST(Skin, TwoBoneStripMatchesHandComputedVertices) {
  ID3DXSkinInfo* skin = nullptr;
  ASSERT_EQ(D3DXCreateSkinInfoFVF(4, D3DFVF_XYZ | D3DFVF_NORMAL, 2, &skin), D3D_OK);
  const uint32_t v0[] = {0, 1};
  const float w0[] = {1.0f, 0.5f};
  const uint32_t v1[] = {1, 2};
  const float w1[] = {0.5f, 1.0f};
  ASSERT_EQ(skin->SetBoneInfluence(0, 2, v0, w0), D3D_OK);
  ASSERT_EQ(skin->SetBoneInfluence(1, 2, v1, w1), D3D_OK);
  D3DXMATRIX offset;
  D3DXMatrixTranslation(&offset, 0, -1, 0);  // the bone's rest place, undone
  skin->SetBoneOffsetMatrix(1, &offset);

  D3DXMATRIX turn, place, bones[2];
  D3DXMatrixRotationY(&turn, kQuarter);
  D3DXMatrixTranslation(&place, 0, 1, 0);
  bones[0] = *skin->GetBoneOffsetMatrix(0);
  bones[1] = *skin->GetBoneOffsetMatrix(1) * turn * place;

  const Vertex rest[4] = {{{0, 0, 0}, {0, 0, -1}},
                          {{1, 0, 0}, {0, 0, -1}},
                          {{1, 1, 0}, {0, 0, -1}},
                          {{5, 5, 5}, {1, 0, 0}}};
  Vertex out[4] = {};
  ASSERT_EQ(skin->UpdateSkinnedMesh(bones, nullptr, rest, out), D3D_OK);

  // (1,0,0) by bone 1: (1,-1,0) turned is (0,-1,-1), placed (0,0,-1); halved with (1,0,0).
  // (1,1,0) by bone 1: (1,0,0) turned is (0,0,-1), placed (0,1,-1); its normal turns to (-1,0,0).
  const struct {
    D3DXVECTOR3 p, n;
  } expected[4] = {{{0, 0, 0}, {0, 0, -1}},
                   {{0.5f, 0, -0.5f}, {-0.5f, 0, -0.5f}},
                   {{0, 1, -1}, {-1, 0, 0}},
                   {{5, 5, 5}, {1, 0, 0}}};
  for (int v = 0; v < 4; ++v) {
    SCOPED_TRACE(v);
    EXPECT_NEAR(out[v].p.x, expected[v].p.x, 1e-5f);
    EXPECT_NEAR(out[v].p.y, expected[v].p.y, 1e-5f);
    EXPECT_NEAR(out[v].p.z, expected[v].p.z, 1e-5f);
    EXPECT_NEAR(out[v].n.x, expected[v].n.x, 1e-5f);
    EXPECT_NEAR(out[v].n.y, expected[v].n.y, 1e-5f);
    EXPECT_NEAR(out[v].n.z, expected[v].n.z, 1e-5f);
  }

  // A clone skins the same; one in another layout finds its position at the new place.
  ID3DXSkinInfo* clone = nullptr;
  ASSERT_EQ(skin->Clone(&clone), D3D_OK);
  EXPECT_EQ(clone->GetFVF(), static_cast<uint32_t>(D3DFVF_XYZ | D3DFVF_NORMAL));
  ASSERT_EQ(clone->SetFVF(D3DFVF_XYZ | D3DFVF_NORMAL | D3DFVF_DIFFUSE), D3D_OK);
  struct Coloured {
    D3DXVECTOR3 p, n;
    uint32_t color;
  } in2[4], out2[4];
  for (int v = 0; v < 4; ++v) in2[v] = {rest[v].p, rest[v].n, 0xFF00FF00u}, out2[v] = {};
  ASSERT_EQ(clone->UpdateSkinnedMesh(bones, nullptr, in2, out2), D3D_OK);
  EXPECT_NEAR(out2[2].p.z, -1.0f, 1e-5f);
  EXPECT_EQ(out2[2].color, 0u);  // only positions and normals are written
  clone->Release();
  skin->Release();
}

TEST(Skin, InfluencesAreCheckedAndCounted) {
  ID3DXSkinInfo* skin = nullptr;
  ASSERT_EQ(D3DXCreateSkinInfoFVF(3, D3DFVF_XYZ, 2, &skin), D3D_OK);
  const uint32_t beyond[] = {3};
  const float one[] = {1.0f};
  EXPECT_EQ(skin->SetBoneInfluence(0, 1, beyond, one), D3DERR_INVALIDCALL);
  EXPECT_EQ(skin->SetBoneInfluence(2, 1, beyond, one), D3DERR_INVALIDCALL);
  EXPECT_EQ(skin->GetBoneName(0), nullptr);
  EXPECT_EQ(skin->SetBoneName(1, "Arm"), D3D_OK);
  EXPECT_STREQ(skin->GetBoneName(1), "Arm");
  EXPECT_EQ(skin->GetBoneOffsetMatrix(2), nullptr);
  uint32_t most = 7;
  skin->GetMaxVertexInfluences(&most);
  EXPECT_EQ(most, 0u);
  skin->Release();
}

}  // namespace
