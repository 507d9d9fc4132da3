// The field passes' plan: target sides by back buffer, reflection level, reduction and the device's
// largest texture; the settings held to the settings page's ranges; features the device cannot draw.
#include "scene/field/field_pass_plan.h"

#include <gtest/gtest.h>

namespace {

// Starts from a device with 2.0 shaders and a stencil depth format, so that a test takes away just
// the one ability it is about. The default largest side of 4096 cuts none of the sizes in the
// cases that keep it.
SFieldDeviceFacts Device(uint32_t width, uint32_t height, uint32_t maxSide = 4096) {
  SFieldDeviceFacts device;
  device.pixelShader20 = device.vertexShader20 = true;
  device.depthFormat = D3DFMT_D24S8;
  device.backWidth = width;
  device.backHeight = height;
  device.maxTextureSide = maxSide;
  return device;
}

TEST(FieldPassPlan, TargetSides) {
  struct Case {
    SFieldDeviceFacts device;
    int32_t level, reduce;
    SFieldPassSizes expected;
    const char* what;
  };
  // At 1280 x 720 the base is 1024: at level 1 the reflection takes a quarter (256), the
  // under-water image twice that (512), the glare an eighth (128). At level 3 the reflection takes
  // the whole base, so reduce 2, a divisor of 4, gives 1024 / 4 = 256. On the 2048 device the base
  // stays 4096 and the glare its eighth, 512, while the larger targets are cut.
  const Case cases[] = {
      {Device(1280, 720), 1, 0, {1024, 1, 256, 512, 128, 1024}, "1280 x 720"},
      {Device(1280, 720), 1, 1, {1024, 2, 128, 256, 64, 512}, "halved by FieldReduce 1"},
      {Device(1280, 720), 3, 2, {1024, 4, 256, 512, 32, 256}, "level 3, reduce 2"},
      {Device(1280, 720), 0, 0, {1024, 1, 0, 0, 128, 1024}, "no reflection at level 0"},
      {Device(1280, 720), 9, 7, {1024, 4, 256, 512, 32, 256}, "level and reduce held to 3 and 2"},
      {Device(1280, 720), 1, -1, {1024, 1, 256, 512, 128, 1024}, "a negative reduce is 0"},
      {Device(640, 200), 1, 0, {256, 1, 64, 128, 32, 256}, "at least 256"},
      {Device(4000, 3000, 2048), 3, 0, {4096, 1, 2048, 2048, 512, 2048}, "cut to the device"},
      {Device(1280, 720, 0), 1, 0, {1024, 1, 256, 512, 128, 1024}, "no largest side reported"},
  };
  for (const Case& c : cases) {
    const SFieldPassSizes sizes = FieldPassSizes(c.device, c.level, c.reduce);
    EXPECT_EQ(sizes.base, c.expected.base) << c.what;
    EXPECT_EQ(sizes.reduction, c.expected.reduction) << c.what;
    EXPECT_EQ(sizes.reflect, c.expected.reflect) << c.what;
    EXPECT_EQ(sizes.under, c.expected.under) << c.what;
    EXPECT_EQ(sizes.glare, c.expected.glare) << c.what;
    EXPECT_EQ(sizes.shadow, c.expected.shadow) << c.what;
  }
}

TEST(FieldPassPlan, ReflectLevelNeedsBumpAndIsHeldToItsRange) {
  EXPECT_EQ(FieldReflectLevel(0, 2), 0) << "BumpEnable off removes reflection and under-water";
  EXPECT_EQ(FieldReflectLevel(1, 2), 2);
  EXPECT_EQ(FieldReflectLevel(1, 12), 3);
  EXPECT_EQ(FieldReflectLevel(1, -4), 0);
}

TEST(FieldPassPlan, FeaturesTheDeviceCannotDrawArePruned) {
  const uint32_t all = 0x3F0001FE;
  // A device with every ability gives the mask back unchanged, which ties each loss below to the
  // one fact changed there.
  EXPECT_EQ(PruneFieldFeatures(all, Device(800, 600)), all);
  SFieldDeviceFacts noStencil = Device(800, 600);
  // D24X8 carries no stencil bits, and the clip window is drawn through the stencil.
  noStencil.depthFormat = D3DFMT_D24X8;
  EXPECT_EQ(PruneFieldFeatures(all, noStencil), all & ~(kFeaturePoket | kFeatureClip));
  SFieldDeviceFacts noPixel = Device(800, 600);
  noPixel.pixelShader20 = false;
  EXPECT_EQ(PruneFieldFeatures(all, noPixel),
            all & ~(kFeatureReflect | kFeatureNormalMap | kFeatureUnder | kFeatureShadowCast |
                    kFeatureShadowReceive));
  SFieldDeviceFacts noVertex = Device(800, 600);
  noVertex.vertexShader20 = false;
  // The shadow bits stay here, unlike in the pixel shader case above.
  EXPECT_EQ(PruneFieldFeatures(all, noVertex),
            all & ~(kFeatureReflect | kFeatureNormalMap | kFeatureUnder));
}

}  // namespace
