// The sample field's model read from the built sample pack with its material extension and
// environment, as a field loads it: its box, its containers and subsets, its blend layers, and the
// picture its scene pass draws on the headless device.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <numbers>
#include <string>
#include <vector>

#include "scene/field/draw_field_map.h"
#include "scene/field/field_environment_apply.h"
#include "scene/field/field_map.h"
#include "scene/field/field_scene_state.h"
#include "scene/field/model_draw_groups.h"
#include "tests/media/mesh/mesh_fixture.h"
#include "tests/scene/field_device_fixture.h"
#include "tests/scene/sample_pack_fixture.h"

namespace {

using scene_test::MeshPath;

class MeadowModelTest : public scene_test::SamplePack {
 protected:
  void TearDown() override {
    D3D_ReleaseAllObjects();
    SamplePack::TearDown();
  }
};

TEST_F(MeadowModelTest, TheMeadowLoadsWithItsBoxSubsetsAndLayers) {
  const std::string path = MeshPath("map\\meadow\\meadow.x");
  SFieldEnv environment;
  ASSERT_TRUE(LoadFieldEnvironment(MeshPath("map\\meadow\\meadow_env.txt").c_str(), &environment));
  const std::unique_ptr<CXFileExtend> extension = LoadModelExtension(path.c_str());
  ASSERT_NE(extension, nullptr);
  EXPECT_EQ(extension->Entries().size(), 10u);

  auto* map = new CFieldMap;
  CModel* model = CFieldMap::Load(map, path.c_str(), extension.get(), &environment, false);
  ASSERT_NE(model, nullptr);
  const SModelBounds& bounds = *model->object->bounds;
  EXPECT_FLOAT_EQ(bounds.minimum.x, -100);
  EXPECT_FLOAT_EQ(bounds.maximum.z, 100);
  EXPECT_FLOAT_EQ(bounds.minimum.y, -3);  // the pool's bed
  EXPECT_GT(bounds.maximum.y, 30);        // the windmill's sails
  EXPECT_GE(model->object->FindAnimationSet("Turn"), 0);

  std::vector<std::string> subsets, fading;
  for (D3DObjMeshContainer* c : mesh_test::Containers(model->object)) {
    const std::vector<SSubsetDraw>* records = SubsetRecords(c);
    ASSERT_NE(records, nullptr) << c->Name;
    for (const SSubsetDraw& record : *records) {
      EXPECT_FALSE(record.vertices.empty()) << c->Name;
      subsets.push_back(c->materialNames[record.index]);
      if ((record.flags & MEF_TRANS) != 0) fading.push_back(subsets.back());
    }
  }
  EXPECT_EQ(subsets.size(), 9u);
  // The props bound by their material's name that can stand between the fight's camera and the
  // party fade: the hut's walls and the windmill's tower (both "wood"), the roof, the rocks and the
  // sails (the post is bound by its texture, which this headless load may leave out).
  for (const char* name : {"wood", "roof", "stone", "sail"})
    EXPECT_NE(std::find(fading.begin(), fading.end(), name), fading.end()) << name;
  EXPECT_EQ(std::count(fading.begin(), fading.end(), "wood"), 2) << "the hut and the tower";
  for (const char* name : {"ground", "poolbed", "water", "wood", "roof", "stone", "post", "sail"})
    EXPECT_NE(std::find(subsets.begin(), subsets.end(), name), subsets.end()) << name;
  EXPECT_EQ(MaxBlendLayer(MDLBLEND_COPY), 0);
  EXPECT_EQ(MaxBlendLayer(MDLBLEND_ALPHA), -1);
  map->Release();
}

TEST_F(MeadowModelTest, TheWindmillsSailsTurnAQuarterInASecond) {
  const std::string path = MeshPath("map\\meadow\\meadow.x");
  auto* map = new CFieldMap;
  CModel* model = CFieldMap::Load(map, path.c_str(), nullptr, nullptr, false);
  ASSERT_NE(model, nullptr);
  const auto* sails = D3DObjFrame::Find(model->object->rootFrame, "Sails", false);
  ASSERT_NE(sails, nullptr);
  UpdateSceneModels(map, 1.0);
  // A quarter turn about z: x goes along y.
  EXPECT_NEAR(std::fabs(sails->TransformationMatrix(0, 1)), 1, 1e-3f);
  EXPECT_NEAR(sails->TransformationMatrix(0, 0), 0, 1e-3f);
  map->Release();
}

class MeadowPictureTest : public field_test::FieldDevice {
 protected:
  void SetUp() override {
    FieldDevice::SetUp();
    if (IsSkipped()) return;
    scene_test::MountSamplePack();
  }
  void TearDown() override {
    FieldDevice::TearDown();
    scene_test::UnmountSamplePack();
  }
};

// The sample fields from their own cameras, lit from above: grass fills the lower middle, greener
// than it is red or blue; the meadow shows its panorama behind it.
TEST_F(MeadowPictureTest, TheSampleFieldsShowTheirLitGround) {
  for (const std::string name : {"meadow", "brook"}) {
    const std::string folder = "map\\" + name + "\\" + name;
    const std::string path = MeshPath((folder + ".x").c_str());
    SFieldEnv environment;
    ASSERT_TRUE(
        LoadFieldEnvironment(MeshPath((folder + "_env.txt").c_str()).c_str(), &environment));
    // A light's direction is the way its rays go: the sun shines down onto the ground (a rising
    // direction lights the undersides and puts the tops in the shadow of the ground).
    EXPECT_LT(environment.light.Direction.y, 0) << name;
    auto* map = new CFieldMap;
    ASSERT_NE(CFieldMap::Load(map, path.c_str(), LoadModelExtension(path.c_str()).get(),
                              &environment, false),
              nullptr);
    ApplyFieldEnvironment(environment);
    device_->BeginScene();
    DrawFieldMap(&environment, nullptr, map);
    device_->EndScene();
    SavePicture("field_" + name + ".png");
    const D3DCOLOR ground = Pixel(field_test::kWidth / 2, field_test::kHeight * 3 / 4);
    EXPECT_GT((ground >> 8) & 0xFF, (ground >> 16) & 0xFF) << name << std::hex << ground;
    EXPECT_GT((ground >> 8) & 0xFF, ground & 0xFF) << name << std::hex << ground;
    if (name == "meadow") {
      EXPECT_NE(FieldTarget(FIELD_TARGET_BACKGROUND), nullptr);
    }
    map->Release();
  }
}

// The fence post seen from the fight's distance and height, close up, lit from the south-west as
// the meadow is, first whole, then faded as it is while it hides what the camera looks at: its
// foot shows only the two sides facing the camera, as the rest of its lowest band does. A face of it
// in the ground's plane would show there through the grass, and its far sides drawn over its near
// ones would leave the foot, which they do not cover, lighter than the band above it.
TEST_F(MeadowPictureTest, ThePostsFootShowsOnlyItsNearSidesWholeAndFaded) {
  const std::string path = MeshPath("map\\meadow\\meadow.x");
  SFieldEnv environment;
  ASSERT_TRUE(LoadFieldEnvironment(MeshPath("map\\meadow\\meadow_env.txt").c_str(), &environment));
  auto* map = new CFieldMap;
  ASSERT_NE(CFieldMap::Load(map, path.c_str(), LoadModelExtension(path.c_str()).get(), &environment,
                            false),
            nullptr);
  ApplyFieldEnvironment(environment);
  // 30 away, 30 degrees up, from the south-west, looking at the middle of the post's foot; a narrow
  // view so that the post is some 70 pixels wide, with the field's own depth range.
  const D3DXVECTOR3 foot{-10, 0, -10};
  const float up = std::numbers::pi_v<float> / 6,
              across = std::cos(up) / std::numbers::sqrt2_v<float>;
  auto place = [&] {
    D3D_SetView(foot + 30 * D3DXVECTOR3{-across, std::sin(up), -across}, foot,
                D3DXVECTOR3{0, 1, 0});
    D3D_SetProjection(std::numbers::pi_v<float> / 30,
                      float(field_test::kWidth) / field_test::kHeight, environment.nearZ,
                      environment.farZ);
    D3D_UpdateScreenMatrix();
  };
  std::vector<D3DCOLOR> pixels;
  auto draw = [&](const std::string& picture) {
    place();
    device_->BeginScene();
    DrawFieldMap(&environment, nullptr, map);
    device_->EndScene();
    SavePicture(picture);
    place();  // the panorama behind the field leaves a camera of its own
    IDirect3DSurface9* back = nullptr;
    device_->GetBackBuffer(0, 0, D3DBACKBUFFER_TYPE_MONO, &back);
    pixels = headless_device::ReadPixels(device_, back);
    back->Release();
  };
  auto colour = [&](const D3DXVECTOR3& at) {
    const POINT p = Screen(at);
    if (p.x < 0 || p.x >= LONG{field_test::kWidth} || p.y < 0 || p.y >= LONG{field_test::kHeight})
      return D3DCOLOR{0};
    return pixels[static_cast<size_t>(p.y) * field_test::kWidth + p.x] | 0xFF000000;
  };
  // Points of the square the post stands on, and of its near sides in its lowest band (a band is
  // 1.125 high), kept off the edges the picture's pixels round across.
  constexpr int kSteps = 16;
  auto along = [](float low, float high, int k) { return low + (high - low) * k / kSteps; };
  std::vector<D3DXVECTOR3> square, sides, behind;
  for (int i = 0; i <= kSteps; ++i)
    for (int j = 0; j <= kSteps; ++j) {
      const float a = along(-10.55f, -9.45f, i), y = along(0.05f, 1, j);
      square.push_back({a, 0, along(-10.55f, -9.45f, j)});
      sides.insert(sides.end(), {{-10.6f, y, a}, {a, y, -10.6f}});
      // From 30 degrees up a far side rises behind a near side's point once the point stands
      // higher than tan 30 times the ground it looks across inside the post (sqrt 2 per unit).
      if (y > 0.82f * (-9.4f - a) + 0.1f)
        behind.insert(behind.end(), {sides.end()[-2], sides.back()});
    }
  auto mean = [&](const std::vector<D3DXVECTOR3>& points) {
    uint32_t sum[3] = {};
    for (const D3DXVECTOR3& at : points)
      for (int k = 0; k < 3; ++k) sum[k] += (colour(at) >> (8 * k)) & 0xFF;
    D3DCOLOR c = 0xFF000000;
    for (int k = 0; k < 3; ++k) c |= (sum[k] / points.size()) << (8 * k);
    return c;
  };

  draw("meadow_post_foot.png");
  // Whole, the post is solid: every point shows its lit near sides as their middle does.
  const D3DCOLOR whole = colour({-10, 0.5f, -10.6f});
  EXPECT_GT((whole >> 16) & 0xFF, (whole >> 8) & 0xFF) << std::hex << whole << " is not the post";
  int unlike = 0;
  for (const std::vector<D3DXVECTOR3>* points : {&square, &sides})
    for (const D3DXVECTOR3& at : *points)
      if (!field_test::Near(colour(at), whole, 12) && unlike++ < 4)
        ADD_FAILURE() << at.x << ", " << at.y << ", " << at.z << " shows " << std::hex << colour(at)
                      << ", the side " << whole;
  EXPECT_EQ(unlike, 0) << "of " << square.size() + sides.size();

  // Faded, the grass shows through it unevenly; on the whole the foot looks as the band where the
  // far sides stand behind the near ones.
  UpdateSceneModels(map, 1.0);
  draw("meadow_post_foot_faded.png");
  EXPECT_FALSE(field_test::Near(colour({-10, 0.5f, -10.6f}), whole, 12)) << "the post did not fade";
  EXPECT_TRUE(field_test::Near(mean(square), mean(behind), 6))
      << std::hex << "the foot " << mean(square) << ", the band " << mean(behind);
  map->Release();
}

}  // namespace
