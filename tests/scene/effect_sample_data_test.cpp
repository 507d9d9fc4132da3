// The sample's effect data on the headless device: the effect images and the crystal model that
// the effect-owned model loads with its bounds and alpha.
#include <gtest/gtest.h>

#include "core/path_table.h"
#include "core/whole_file.h"
#include "media/device/d3d_texture.h"
#include "media/mesh/d3d_object.h"
#include "scene/effects/effect_texture.h"
#include "scene/effects/effect_x_model.h"
#include "scene/field/field_map.h"
#include "scene/field/model_hierarchy.h"
#include "tests/media/test_device.h"
#include "tests/scene/sample_pack_fixture.h"

namespace {

// Checks that the sample data holds the images, sounds and crystal model named here, by loading
// them or finding their files. The sample pack is set up before the device and taken down after
// it, and a machine without a GL context skips the tests. What a test loads it also releases
// itself, while the device still exists.
class SampleEffectData : public scene_test::SamplePack {
 protected:
  void SetUp() override {
    SamplePack::SetUp();
    const HRESULT hr = media_test::CreateTestDevice(320, 180);
    if (hr == D3DERR_NOTAVAILABLE) GTEST_SKIP() << "no GL context here";
    ASSERT_EQ(hr, D3D_OK);
  }
  void TearDown() override {
    D3D_DestroyApplication();
    SamplePack::TearDown();
  }
};

TEST_F(SampleEffectData, EffectImagesLoadFromTheEffectFolder) {
  for (const char* name : {"ball_02", "firefly", "spark_sheet", "ball_03", "hit2", "circle_11",
                           "blood_00", "thunder_00", "B_dmg_hil_txt", "B_lvup", "smoke"}) {
    D3DTexture* texture = nullptr;
    ASSERT_TRUE(LoadEffectTexture(name, &texture)) << name;
    EXPECT_GT(texture->imageWidth, 0u) << name;
    ReleaseTextureHandle(&texture);
  }
}

TEST_F(SampleEffectData, EffectSoundsAreInTheSoundFolder) {
  for (const char* name : {"ef073", "se910"}) {
    char path[kPathBufferSize];
    // The path is only filled in when this succeeds, so a failure stops the test before the buffer
    // is read.
    ASSERT_NE(BuildPathTo(PathKey::kSound, path, name), nullptr);
    EXPECT_TRUE(FileExists(nullptr, path, nullptr)) << name;
  }
}

TEST_F(SampleEffectData, CrystalModelLoadsWithItsBoundsAndTakesAnAlpha) {
  EffectXModel crystal;
  ASSERT_TRUE(crystal.Load());
  EXPECT_NEAR(crystal.boundsMin.y, -1.5f, 1e-4);
  EXPECT_NEAR(crystal.boundsMax.y, 1.5f, 1e-4);
  EXPECT_NEAR(crystal.boundsMax.x, 0.6f, 1e-4);
  crystal.SetAlpha(0.5f);
  EXPECT_EQ(crystal.alpha[0], 0.5f);
  // Starts at a value no container should report, so the check below also fails if the visit finds
  // no container.
  int32_t alpha = -1;
  VisitModelContainers(crystal.model->model->object->rootFrame,
                       [&](D3DObjFrame*, D3DObjMeshContainer* c) {
                         alpha = c->alpha;
                         return S_OK;
                       });
  // Half of 255 is 127.5, which is cut down to 127 in the container.
  EXPECT_EQ(alpha, 127);
  // Has to come before TearDown destroys the device, and it also clears the model pointer.
  crystal.Release();
  EXPECT_EQ(crystal.model, nullptr);
}

}  // namespace
