// Field materials: animation frame names and scroll transforms; the binding of subsets from a
// material extension file (callbacks, features, frames, second layer, vertex format, mirror sums);
// the draw rules of the reflection pass and the cull modes; the see-through fade.
#include <gtest/gtest.h>

#include <cfloat>
#include <cmath>
#include <numbers>

#include "media/device/d3d_texture.h"
#include "media/graphic/render_guards.h"
#include "platform/d3dx/d3dx_tex.h"
#include "scene/field/draw_field_map.h"
#include "scene/field/draw_field_material.h"
#include "scene/field/see_through_fade.h"
#include "scene/field/texture_animation_frames.h"
#include "tests/scene/field_device_fixture.h"

namespace {

using field_test::FirstRecords;
using field_test::Quad;

TEST(AnimationFrames, NamesCountOnFromTheTexturesOwnNumberAtItsWidth) {
  struct Case {
    const char* file;
    int32_t count;
    std::vector<std::string> names;
  };
  const Case cases[] = {
      {"water03.png", 4, {"water03.png", "water04.png", "water05.png", "water06.png"}},
      {"sea.png", 4, {"sea0.png", "sea1.png", "sea2.png", "sea3.png"}},
      {"ring9.png", 2, {"ring9.png", "ring10.png"}},
      {"fire%s%n.png", 2, {"fire%s%n0.png", "fire%s%n1.png"}},  // joined, never formatted
      {"t99999999999.png", 1, {"t999999999990.png"}},           // too long to be a number
      {"\x83\x5c"
       "1.dds",
       2,
       {"\x83\x5c"
        "1.dds",
        "\x83\x5c"
        "2.dds"}},
      {"noextension7", 2, {"noextension7", "noextension8"}},
  };
  for (const Case& c : cases) EXPECT_EQ(AnimationFrameNames(c.file, c.count), c.names) << c.file;
}

TEST(AnimationFrames, AFrameFollowsTimeOverThePeriodAndAPeriodOfNoLengthShowsTheFirst) {
  EXPECT_EQ(AnimationFrameAt(4, 0.3, 1.0f), 1u);
  EXPECT_EQ(AnimationFrameAt(4, 1.3, 1.0f), 1u);
  EXPECT_EQ(AnimationFrameAt(4, 0.99, 1.0f), 3u);
  EXPECT_EQ(AnimationFrameAt(4, 5.0, 0.0f), 0u);
  EXPECT_EQ(AnimationFrameAt(4, 5.0, -1.0f), 0u);
  EXPECT_EQ(AnimationFrameAt(4, 1e300, 1.0f), 0u);
}

TEST(ScrollTransform, OffsetsAreTheWholeTurnsDroppedAndLaterStagesAreScaledAndTurned) {
  SCommonMaterialExtend e;
  e.scrollU = 0.5f;
  e.scrollV = -0.3f;
  D3DXMATRIX m = ScrollTextureTransform(e, 0, 3.5);
  EXPECT_FLOAT_EQ(m(2, 0), 0.75f);     // 1.75 less its whole turn
  EXPECT_NEAR(m(2, 1), -0.05f, 1e-6);  // -1.05: the fraction keeps its sign
  EXPECT_FLOAT_EQ(m(0, 0), 1);
  e.scrollPeriod = 2;
  m = ScrollTextureTransform(e, 0, 0.5);  // a quarter of the period: the cosine is 0
  EXPECT_NEAR(m(2, 0), 0, 1e-6);
  m = ScrollTextureTransform(e, 1, 2.0);  // a whole period: the cosine is 1
  EXPECT_FLOAT_EQ(m(2, 0), 0.5f);
  EXPECT_NEAR(m(0, 0), 0.6f * std::cos(0.06283186f), 1e-6);
  EXPECT_NEAR(m(1, 1), 0.5f * std::cos(0.06283186f), 1e-6);
  e.animeFrames.resize(2);
  m = ScrollTextureTransform(e, 2, 2.0);
  EXPECT_NEAR(m(0, 0), 0.98f * std::cos(0.06283186f), 1e-6);
}

// Textured squares of side 2, facing up, each with a material of its own.
std::string TexturedFrame(const std::vector<std::pair<Quad, std::string>>& quads) {
  const size_t n = quads.size();
  std::string text = "Frame Props {\n Mesh PropsMesh {\n  " + std::to_string(n * 4) + ";\n";
  std::string coordinates;
  for (size_t i = 0; i < n; ++i) {
    const Quad& q = quads[i].first;
    for (const auto& [dx, dz] : {std::pair{-1, -1}, {-1, 1}, {1, 1}, {1, -1}}) {
      const bool last = i + 1 == n && dx == 1 && dz == -1;
      text += "  " + std::to_string(q.x + dx) + ";" + std::to_string(q.y) + ";" +
              std::to_string(q.z + dz) + ";" + (last ? ";\n" : ",\n");
      coordinates += std::to_string((dx + 1) / 2) + ";" + std::to_string((1 - dz) / 2) + ";" +
                     (last ? ";" : ",");
    }
  }
  text += "  " + std::to_string(n * 2) + ";\n";
  for (size_t i = 0; i < n; ++i) {
    const size_t b = i * 4;
    text += "  3;" + std::to_string(b) + "," + std::to_string(b + 1) + "," + std::to_string(b + 2) +
            ";,\n  3;" + std::to_string(b) + "," + std::to_string(b + 2) + "," +
            std::to_string(b + 3) + (i + 1 == n ? ";;\n" : ";,\n");
  }
  text += "  MeshTextureCoords { " + std::to_string(n * 4) + "; " + coordinates + " }\n";
  text +=
      "  MeshMaterialList {\n   " + std::to_string(n) + ";\n   " + std::to_string(n * 2) + ";\n   ";
  for (size_t i = 0; i < n; ++i) {
    const std::string id = std::to_string(i);
    text += id + ", " + id + (i + 1 == n ? ";\n" : ", ");
  }
  for (const auto& quad : quads)
    text += "   Material { 1;1;1;0.5;; 8; 0;0;0;; 0;0;0;; TextureFilename { \"" + quad.second +
            "\"; } }\n";
  return text + "  }\n }\n}\n";
}

class FieldMaterials : public field_test::FieldDevice {
 protected:
  void SetUp() override {
    FieldDevice::SetUp();
    if (IsSkipped()) return;
    // The record's caps, as choosing the device fills them: the shader features need them.
    device_->GetDeviceCaps(&TheD3DApplication->caps);
  }
  void TearDown() override {
    D3DXSetSubsetDrawHookForTest({});
    FieldPassFlags = 0;
    FieldDevice::TearDown();
  }
  // A small image file of one colour beside the models.
  void WriteImage(const std::string& name, D3DCOLOR colour) {
    D3DTexture* image = nullptr;
    ASSERT_EQ(D3D_CreateTexture(&image, 4, 4, 0, D3DFMT_A8R8G8B8, D3DPOOL_MANAGED), S_OK);
    D3DLOCKED_RECT locked{};
    ASSERT_EQ(image->texture->LockRect(0, &locked, nullptr, 0), S_OK);
    for (uint32_t y = 0; y < 4; ++y)
      for (uint32_t x = 0; x < 4; ++x)
        reinterpret_cast<D3DCOLOR*>(static_cast<uint8_t*>(locked.pBits) + y * locked.Pitch)[x] =
            colour;
    image->texture->UnlockRect(0);
    IDirect3DSurface9* surface = nullptr;
    image->texture->GetSurfaceLevel(0, &surface);
    EXPECT_EQ(D3DXSaveSurfaceToFileA((folder_ + "\\" + name).c_str(), D3DXIFF_PNG, surface, nullptr,
                                     nullptr),
              D3D_OK);
    surface->Release();
    image->Release();
  }
  // The squares with their textures (written white unless already there) under the extension text.
  CModel* LoadWith(const std::vector<std::pair<Quad, std::string>>& quads,
                   const std::string& extensionText) {
    for (const auto& quad : quads)
      if (!std::filesystem::exists(platform::ToDiskPath(folder_ + "\\" + quad.second)))
        WriteImage(quad.second, 0xFFFFFFFF);
    extension_.LoadImage("props.txt", extensionText.c_str(),
                         static_cast<uint32_t>(extensionText.size()));
    context_ = SModelLoadContext{};
    context_.extension = &extension_;
    auto* model = new CModel;
    EXPECT_EQ(
        CModel::Load(model, Write("props.x", field_test::ModelText(TexturedFrame(quads))).c_str(),
                     &context_, true),
        S_OK);
    return model;
  }
  static D3DObjMeshContainer* Container(CModel* model) {
    return static_cast<D3DObjMeshContainer*>(model->object->rootFrame->pMeshContainer);
  }
  CXFileExtend extension_;
  SModelLoadContext context_;
};

TEST_F(FieldMaterials, EachKindGetsItsCallbacksAndTheModelCollectsItsFeatures) {
  WriteImage("detail.png", 0xFF808080);
  CModel* model = LoadWith({{{0, 0, 0, 0}, "fade.png"},
                            {{4, 0, 0, 0}, "mask.png"},
                            {{8, -1, 0, 0}, "pond.png"},
                            {{12, 0, 0, 0}, "layer.png"},
                            {{16, 0, 0, 0}, "plain.png"}},
                           "@texture fade.png\n@trans 2 96\n"
                           "@texture mask.png\n@clip\n"
                           "@texture pond.png\n@water 0.06 0.02\n@reflect\n@normalmap pond_n.png\n"
                           "@texture layer.png\n@multi detail.png 4 2\n");
  std::vector<SSubsetDraw>& records = FirstRecords(model);
  ASSERT_EQ(records.size(), 5u);
  EXPECT_EQ(records[0].draw, DrawFadingMaterial);
  EXPECT_EQ(records[0].update, UpdateFade);
  EXPECT_FLOAT_EQ(records[0].material->opaqueAlpha, 0.5f);
  EXPECT_EQ(records[0].material->transKind, 2);
  EXPECT_FLOAT_EQ(records[0].material->transBoxMax[0], 1);
  EXPECT_EQ(records[1].draw, DrawSubsetPlain);  // the test device's depth has a stencil
  EXPECT_EQ(records[1].blend, MDLBLEND_COPY);
  EXPECT_EQ(records[2].draw, DrawFieldMaterial);
  EXPECT_EQ(records[4].flags, kMaterialExtendDefaultFlags);
  EXPECT_EQ(records[4].update, nullptr);
  EXPECT_EQ(context_.features, MEF_TRANS | MEF_CLIP | MEF_WATER | MEF_REFLECT | MEF_NORMALMAP |
                                   MEF_WATER_UNDER | MEF_MULTI);
  // The pond is the one reflecting subset: its face normal, its centre in the sums.
  EXPECT_EQ(context_.reflectCount, 1);
  EXPECT_FLOAT_EQ(std::fabs(context_.normalSum.y), 1);
  EXPECT_FLOAT_EQ(context_.top.x, 8);
  EXPECT_FLOAT_EQ(context_.top.y, 0);  // the sums start at 0
  EXPECT_FLOAT_EQ(context_.bottom.y, -1);

  // The layer's second texture, and its coordinates four and two times the first.
  D3DObjMeshContainer* c = Container(model);
  ASSERT_NE(c->secondTextures[3], nullptr);
  EXPECT_EQ(platform::LastComponent(c->secondTextures[3]->path), "detail.png");
  ID3DXMesh* mesh = c->MeshData.pMesh;
  for (const uint8_t usage : {D3DDECLUSAGE_COLOR, D3DDECLUSAGE_TANGENT, D3DDECLUSAGE_BINORMAL})
    EXPECT_GE(D3D_GetMeshElementOffset(mesh, usage, 0), 0) << int(usage);
  const int32_t first = D3D_GetMeshElementOffset(mesh, D3DDECLUSAGE_TEXCOORD, 0);
  const int32_t second = D3D_GetMeshElementOffset(mesh, D3DDECLUSAGE_TEXCOORD, 1);
  const int32_t colour = D3D_GetMeshElementOffset(mesh, D3DDECLUSAGE_COLOR, 0);
  uint8_t* vertices = nullptr;
  ASSERT_EQ(mesh->LockVertexBuffer(D3DLOCK_READONLY, reinterpret_cast<void**>(&vertices)), S_OK);
  const uint32_t stride = mesh->GetNumBytesPerVertex();
  for (const uint32_t v : records[3].vertices) {
    const auto* uv0 = reinterpret_cast<const float*>(vertices + v * stride + first);
    const auto* uv1 = reinterpret_cast<const float*>(vertices + v * stride + second);
    EXPECT_FLOAT_EQ(uv1[0], uv0[0] * 4);
    EXPECT_FLOAT_EQ(uv1[1], uv0[1] * 2);
  }
  // The new colours are the materials' own (white at half alpha), so that nothing looks different.
  EXPECT_EQ(*reinterpret_cast<const uint32_t*>(vertices + colour), 0x80FFFFFFu);
  mesh->UnlockVertexBuffer();
  model->Release();
}

TEST_F(FieldMaterials, AnimationFramesLoadBesideTheTexture) {
  for (const char* name : {"water04.png", "water05.png", "water06.png", "sea0.png", "sea1.png",
                           "sea2.png", "sea3.png"})
    WriteImage(name, 0xFF00FF00);
  CModel* model = LoadWith({{{0, 0, 0, 0}, "water03.png"}, {{4, 0, 0, 0}, "sea.png"}},
                           "@texture water03.png\n@anime 4 1\n@texture sea.png\n@anime 4 1\n");
  const std::vector<SSubsetDraw>& records = FirstRecords(model);
  const std::vector<std::vector<std::string>> expected = {
      {"water03.png", "water04.png", "water05.png", "water06.png"},
      {"sea0.png", "sea1.png", "sea2.png", "sea3.png"}};
  for (size_t r = 0; r < 2; ++r) {
    const std::vector<MaterialFrameTexture>& frames = records[r].material->animeFrames;
    ASSERT_EQ(frames.size(), 4u);
    for (size_t i = 0; i < 4; ++i) {
      ASSERT_NE(frames[i], nullptr) << expected[r][i];
      EXPECT_EQ(platform::LastComponent(frames[i]->path), expected[r][i]);
    }
  }
  model->Release();
}

// Which squares a pass draws, and with which cull modes.
class FieldMaterialDraws : public FieldMaterials {
 protected:
  void SetUp() override {
    FieldMaterials::SetUp();
    if (IsSkipped()) return;
    D3DXSetSubsetDrawHookForTest([this](const D3DXSubsetDraw& draw) {
      uint32_t cull = 0;
      draw.device->GetRenderState(D3DRS_CULLMODE, &cull);
      draws_.push_back({draw.minIndex / 4, cull});
      return S_OK;
    });
  }
  std::vector<std::pair<uint32_t, uint32_t>> DrawAll(CModel* model, uint32_t passFlags) {
    draws_.clear();
    device_->SetRenderState(D3DRS_CULLMODE, D3DCULL_CCW);
    FieldPassFlags = passFlags;
    for (SSubsetDraw& record : FirstRecords(model))
      record.draw(model, model->object->rootFrame, Container(model), &record);
    FieldPassFlags = 0;
    return draws_;
  }
  std::vector<std::pair<uint32_t, uint32_t>> draws_;  // square, cull mode
};

TEST_F(FieldMaterialDraws, ReflectionCastersAndAlphaSubsetsFollowThePass) {
  CModel* model = LoadWith({{{0, 0, 0, 0}, "only.png"},
                            {{4, 0, 0, 0}, "never.png"},
                            {{8, 0, 0, 0}, "glass.png"},
                            {{12, 0, 0, 0}, "pond.png"}},
                           "@texture only.png\n@reflect_caster 1\n"
                           "@texture never.png\n@reflect_caster 0\n"
                           "@texture glass.png\n@blend alpha\n"
                           "@texture pond.png\n@reflect\n");
  using Draws = std::vector<std::pair<uint32_t, uint32_t>>;
  EXPECT_EQ(DrawAll(model, 0),
            (Draws{{1, D3DCULL_CCW}, {2, D3DCULL_CW}, {2, D3DCULL_CCW}, {3, D3DCULL_CCW}}));
  // The mirrored camera turns the faces round: the alpha subset's two draws swap their culls;
  // the mirror itself is not drawn into its own image.
  EXPECT_EQ(DrawAll(model, 0x20), (Draws{{0, D3DCULL_CCW}, {2, D3DCULL_CCW}, {2, D3DCULL_CW}}));
  // Under water the camera is not mirrored: the reflection-only caster and the mirror stay out.
  EXPECT_EQ(DrawAll(model, 0x04000000),
            (Draws{{1, D3DCULL_CCW}, {2, D3DCULL_CW}, {2, D3DCULL_CCW}}));
  model->Release();
}

TEST_F(FieldMaterialDraws, CullOverridesAndTheDepthFirstKind) {
  CModel* model =
      LoadWith({{{0, 0, 0, 0}, "a.png"}, {{4, 0, 0, 0}, "b.png"}, {{8, 0, 0, 0}, "c.png"}},
               "@texture a.png\n@cull cw_ccw\n@texture b.png\n@cull none\n"
               "@texture c.png\n@blend copya\n");
  using Draws = std::vector<std::pair<uint32_t, uint32_t>>;
  EXPECT_EQ(DrawAll(model, 0x20), (Draws{{0, D3DCULL_CCW},
                                         {0, D3DCULL_CW},
                                         {1, D3DCULL_NONE},
                                         {2, D3DCULL_CCW},
                                         {2, D3DCULL_CCW}}));
  uint32_t cull = 0;
  device_->GetRenderState(D3DRS_CULLMODE, &cull);
  EXPECT_EQ(cull, uint32_t{D3DCULL_CCW});
  model->Release();
}

// A square at height 2 over the look-at point hides it from an eye above: it fades at 2 per second
// to its minimum alpha (96 of 255), and comes back when the look-at point moves out from under it.
TEST_F(FieldMaterials, ASeeThroughSubsetFadesAtTwoPerSecondAndBack) {
  CModel* model = LoadWith({{{0, 2, 0, 0}, "post.png"}}, "@texture post.png\n@trans 2 96\n");
  SSubsetDraw& record = FirstRecords(model)[0];
  D3DXMATRIX identity;
  D3DXMatrixIdentity(&identity);
  D3D_SetTransform(D3DTS_WORLD, &identity);
  PlaceCamera({0, 10, -1}, {0, 0, 0});
  const float expected[] = {0.8f, 0.6f, 0.4f, 96 / 255.0f, 96 / 255.0f};
  for (const float fade : expected) {
    UpdateFade(model, nullptr, Container(model), &record, nullptr, 0.1);
    EXPECT_NEAR(record.material->fade, fade, 1e-5);
    EXPECT_EQ(record.blend, MDLBLEND_ALPHA);
  }
  ID3DXMesh* mesh = Container(model)->MeshData.pMesh;
  uint8_t* vertices = nullptr;
  ASSERT_EQ(mesh->LockVertexBuffer(D3DLOCK_READONLY, reinterpret_cast<void**>(&vertices)), S_OK);
  const int32_t colour = D3D_GetMeshElementOffset(mesh, D3DDECLUSAGE_COLOR, 0);
  EXPECT_NEAR(vertices[colour + 3], 48, 1) << "opaque alpha 0.5 x 96/255 of 255";
  mesh->UnlockVertexBuffer();

  PlaceCamera({0, 10, -1}, {5, 0, 5});
  for (int i = 0; i < 4; ++i) UpdateFade(model, nullptr, Container(model), &record, nullptr, 0.1);
  EXPECT_FLOAT_EQ(record.material->fade, 1);
  EXPECT_EQ(record.blend, MDLBLEND_COPY);
  model->Release();
}

// Preparing a model, advancing it and measuring its box set each container's frame as the device's
// world for its boxes and callbacks. The device's world is given back: a see-through rock's frame
// left there was read by the next frame as the field's world, and the marks on the ground were drawn
// that far away.
TEST_F(FieldMaterials, PreparingAdvancingAndMeasuringAModelGiveTheDevicesWorldBack) {
  D3DXMATRIX before, rock;
  D3DXMatrixTranslation(&before, 1, 2, 3);
  D3DXMatrixTranslation(&rock, 87, 17, 83.5f);
  const auto device_world = [this] {
    D3DXMATRIX world;
    device_->GetTransform(D3DTS_WORLD, &world);
    return world;
  };
  D3D_SetTransform(D3DTS_WORLD, &before);
  CModel* model = LoadWith({{{0, 2, 0, 0}, "post.png"}}, "@texture post.png\n@trans 2 96\n");
  EXPECT_EQ(device_world(), before) << "after the load";
  ASSERT_NE(FirstRecords(model)[0].update, nullptr);
  CModel::SetWorld(model, rock);
  UpdateSceneModels(nullptr, 0.1);
  EXPECT_EQ(device_world(), before) << "after the advance";
  D3DXVECTOR3 low(FLT_MAX, FLT_MAX, FLT_MAX), high(-FLT_MAX, -FLT_MAX, -FLT_MAX);
  ASSERT_EQ(ComputeBoundingBoxMesh(model, model->object->rootFrame, &low, &high), S_OK);
  EXPECT_EQ(device_world(), before) << "after measuring its box";
  model->Release();
}

// The see-through post over the ground, seen from above with the look-at point under it: opaque
// at first, then faded so that the red ground shows through the blue post.
TEST_F(FieldMaterials, APostBetweenTheCameraAndTheLookAtPointIsSeenThrough) {
  WriteImage("ground.png", 0xFFFF0000);
  WriteImage("post.png", 0xFF0000FF);
  CModel* model = LoadWith({{{0, 0, 0, 0}, "ground.png"}, {{0, 2, 0, 0}, "post.png"}},
                           "@texture post.png\n@trans 2 96\n");
  FieldFeatureMask |= context_.features;  // as a field's load adds them
  device_->SetRenderState(D3DRS_LIGHTING, FALSE);
  PlaceCamera({0, 10, -1}, {0, 0, 0});
  const auto drawField = [&] {
    device_->Clear(0, nullptr, D3DCLEAR_TARGET | D3DCLEAR_ZBUFFER | D3DCLEAR_STENCIL, 0xFF000000,
                   1.0f, 0);
    device_->BeginScene();
    DrawFieldMap(nullptr, nullptr, nullptr);
    device_->EndScene();
  };
  drawField();
  EXPECT_PRED3(field_test::Near, Pixel(field_test::kWidth / 2, field_test::kHeight / 2), 0xFF0000FF,
               2);
  for (int i = 0; i < 5; ++i) UpdateSceneModels(nullptr, 0.1);
  drawField();
  SavePicture("field_see_through_post.png");
  // 48 of 255 (the material's alpha 0.5 times the fade 96/255) of blue over red.
  EXPECT_PRED3(field_test::Near, Pixel(field_test::kWidth / 2, field_test::kHeight / 2), 0xFFCF0030,
               3);
  model->Release();
}

}  // namespace
