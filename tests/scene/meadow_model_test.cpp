// The sample field's model read from the built sample pack with its material extension and
// environment, as a field loads it: its box, its containers and subsets, its blend layers, and the
// picture its scene pass draws on the headless device.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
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

}  // namespace
