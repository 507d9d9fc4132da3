// The sample field's environment and material extension, read from the built sample pack through
// the mesh folder as a field and its model name them.
#include <gtest/gtest.h>

#include <cstdio>

#include "core/whole_file.h"
#include "scene/text/field_environment.h"
#include "scene/text/material_extend.h"
#include "tests/scene/sample_pack_fixture.h"

namespace {

using SampleSceneTextTest = scene_test::SamplePack;
using scene_test::MeshPath;

// Both files are found through the mesh folder of the pack that the fixture mounted: the
// environment by the map's name used twice, the material extension by the name of its model. The
// fields are then compared with the values the sample was written with, so a change to the
// sample's meadow must be matched here.
TEST_F(SampleSceneTextTest, TheMeadowsEnvironmentAndMaterialsLoad) {
  char name[kPathBufferSize];
  std::snprintf(name, sizeof name, "map\\%s\\%s_env.txt", "meadow", "meadow");
  SFieldEnv environment;
  ASSERT_TRUE(LoadFieldEnvironment(MeshPath(name).c_str(), &environment));
  EXPECT_EQ(environment.camera.distance, 120.0f);
  EXPECT_EQ(environment.cameraMax.distance, 240.0f);
  EXPECT_EQ(environment.lightOn, 1);
  EXPECT_EQ(environment.fogOn, 1);
  EXPECT_EQ(environment.fogColor, 0xFFA8C8E8u);
  EXPECT_EQ(environment.bgImage, "meadow_bg.png");
  EXPECT_EQ(environment.skyName, "meadow_sky.png");
  EXPECT_EQ(environment.shadowMapStrength, 0.6f);
  EXPECT_EQ(environment.glareDirections, 4);

  const std::string model = MeshPath("map\\meadow\\meadow.x");
  // Dropping the last letter of "meadow.x" keeps the dot, so the result is "meadow.txt" in the
  // same folder.
  const std::string path = model.substr(0, model.size() - 1) + "txt";
  ASSERT_TRUE(FileExists(nullptr, path.c_str(), nullptr));
  CXFileExtend extension;
  ASSERT_TRUE(extension.Load(path.c_str()));
  EXPECT_EQ(extension.Entries().size(), 10u);
  // An entry is looked up by kind and name together: a material by its own name, a texture by its
  // file name.
  EXPECT_NE(FindMaterialExtend(&extension, MEK_MATERIAL, "ground"), nullptr);
  const SMaterialExtendEntry* water = FindMaterialExtend(&extension, MEK_TEXTURE, "water.png");
  ASSERT_NE(water, nullptr);
  // The mask leaves other flags free but needs all three of these at once.
  EXPECT_EQ(water->flags & (MEF_WATER | MEF_REFLECT | MEF_NORMALMAP),
            MEF_WATER | MEF_REFLECT | MEF_NORMALMAP);
  EXPECT_EQ(water->scrollCount, 2);
  const SMaterialExtendEntry* stone = FindMaterialExtend(&extension, MEK_MATERIAL, "stone");
  EXPECT_EQ(stone->normalMapTexture, "stone_normal.png");
  // Whatever stands tall enough to hide the party from the fight's camera fades while it does.
  for (const char* name : {"stone", "wood", "roof", "sail"}) {
    const SMaterialExtendEntry* entry = FindMaterialExtend(&extension, MEK_MATERIAL, name);
    ASSERT_NE(entry, nullptr) << name;
    EXPECT_EQ(entry->flags & MEF_TRANS, MEF_TRANS) << name;
  }
  EXPECT_EQ(FindMaterialExtend(&extension, MEK_TEXTURE, "post.png")->flags & MEF_TRANS, MEF_TRANS);
  EXPECT_EQ(FindMaterialExtend(&extension, MEK_TEXTURE, "torch00.png")->animeFrames.size(), 4u);
  // "meadow.x" has 8 characters, so the cut leaves the folder with its backslash. The "art\" in
  // front of the given name is dropped.
  EXPECT_EQ(MakeSiblingPath(path.c_str(), "art\\water.png"),
            model.substr(0, model.size() - 8) + "water.png");
}

}  // namespace
