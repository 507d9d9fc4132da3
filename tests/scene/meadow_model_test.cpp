// The sample field's model read from the built sample pack with its material extension and
// environment, as a field loads it: its box, its containers and subsets, and its blend layers.
#include <gtest/gtest.h>

#include <string>

#include "scene/field/field_map.h"
#include "scene/field/field_scene_state.h"
#include "scene/field/model_draw_groups.h"
#include "tests/media/mesh/mesh_fixture.h"
#include "tests/scene/sample_pack_fixture.h"

namespace {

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
  EXPECT_EQ(extension->Entries().size(), 6u);

  auto* map = new CFieldMap;
  CModel* model = CFieldMap::Load(map, path.c_str(), extension.get(), &environment, false);
  ASSERT_NE(model, nullptr);
  const SModelBounds& bounds = *model->object->bounds;
  EXPECT_FLOAT_EQ(bounds.minimum.x, -100);
  EXPECT_FLOAT_EQ(bounds.maximum.z, 100);
  EXPECT_FLOAT_EQ(bounds.minimum.y, -3);  // the pool's bed
  EXPECT_GT(bounds.maximum.y, 30);        // the windmill's sails
  EXPECT_GE(model->object->FindAnimationSet("Turn"), 0);

  std::vector<std::string> subsets;
  for (D3DObjMeshContainer* c : mesh_test::Containers(model->object)) {
    const std::vector<SSubsetDraw>* records = SubsetRecords(c);
    ASSERT_NE(records, nullptr) << c->Name;
    for (const SSubsetDraw& record : *records) {
      EXPECT_FALSE(record.vertices.empty()) << c->Name;
      subsets.push_back(c->materialNames[record.index]);
    }
  }
  EXPECT_EQ(subsets.size(), 9u);
  for (const char* name : {"ground", "poolbed", "water", "wood", "roof", "stone", "post", "sail"})
    EXPECT_NE(std::find(subsets.begin(), subsets.end(), name), subsets.end()) << name;
  EXPECT_EQ(MaxBlendLayer(MDLBLEND_COPY), 0);
  EXPECT_EQ(MaxBlendLayer(MDLBLEND_ALPHA), -1);
  map->Release();
}

}  // namespace
