// What a frame's field passes may have on this device with these settings.
#include "scene/field/field_pass_plan.h"

#include <algorithm>

#include "core/launch_settings.h"
#include "media/device/d3d_application.h"
#include "media/device/device_helpers.h"

namespace {

// Works out which field features a device can draw and how large the pass images may be.
// CurrentFieldDeviceFacts reads the application once into a plain record, and the pruning and
// sizing functions take that record as an argument. The level from FieldReflectLevel suits
// FieldPassSizes, where level 0 gives the reflect and under images a side of 0.
constexpr uint32_t kShaderPixelFeatures = kFeatureReflect | kFeatureNormalMap | kFeatureUnder |
                                          kFeatureShadowCast | kFeatureShadowReceive;
// The shadow bits are absent here: losing vertex shaders alone does not remove the shadow passes.
constexpr uint32_t kShaderVertexFeatures = kFeatureReflect | kFeatureNormalMap | kFeatureUnder;
constexpr uint32_t kFieldPassPlanStencilFeatures = kFeaturePoket | kFeatureClip;

bool HasStencil(D3DFORMAT format) {
  return format == D3DFMT_D15S1 || format == D3DFMT_D24S8 || format == D3DFMT_D24X4S4;
}

// The smallest power of two that is at least 256 and at least the shorter side.
uint32_t PassBaseSize(uint32_t width, uint32_t height) {
  const uint32_t shorter = std::min(width, height);
  // 1920 x 1080 gives 2048 and 640 x 480 gives 512. The upper bound in the loop stops the doubling
  // before it wraps to 0, which would never end.
  uint32_t base = 256;
  while (base < shorter && base < 0x80000000u) base *= 2;
  return base;
}

}  // namespace

SFieldDeviceFacts CurrentFieldDeviceFacts() {
  SFieldDeviceFacts facts;
  facts.pixelShader20 = UsablePixelShader20();
  facts.vertexShader20 = UsableVertexShader20();
  // The application object must already exist, as it is dereferenced at once.
  const D3DApplication& application = *TheD3DApplication;
  // Without an automatic depth buffer the format is unknown, which HasStencil refuses, so the
  // stencil features get pruned.
  facts.depthFormat = application.presentParameters.EnableAutoDepthStencil != 0
                          ? application.presentParameters.AutoDepthStencilFormat
                          : D3DFMT_UNKNOWN;
  facts.backWidth = application.presentParameters.BackBufferWidth;
  facts.backHeight = application.presentParameters.BackBufferHeight;
  facts.maxTextureSide =
      std::min(application.caps.MaxTextureWidth, application.caps.MaxTextureHeight);
  return facts;
}

uint32_t PruneFieldFeatures(uint32_t mask, const SFieldDeviceFacts& device) {
  // The tests only clear bits, so their order does not matter and nothing is added. Without pixel
  // shaders, reflect with glare (0x08000020) leaves glare alone (0x08000000).
  if (!device.pixelShader20) mask &= ~kShaderPixelFeatures;
  if (!device.vertexShader20) mask &= ~kShaderVertexFeatures;
  if (!HasStencil(device.depthFormat)) mask &= ~kFieldPassPlanStencilFeatures;
  return mask;
}

int32_t FieldReflectLevel(int32_t bumpEnable, int32_t reflectLevel) {
  return bumpEnable != 0 ? std::clamp(reflectLevel, 0, 3) : 0;
}

SFieldPassSizes FieldPassSizes(const SFieldDeviceFacts& device, int32_t reflectLevel,
                               int32_t fieldReduce) {
  SFieldPassSizes sizes;
  sizes.base = PassBaseSize(device.backWidth, device.backHeight);
  sizes.reduction = FieldReductionDivisor(fieldReduce);
  // 2^(level - 1) truncated: 0 at level 0.
  const int32_t level = std::clamp(reflectLevel, 0, 3);
  // Levels 1, 2 and 3 scale by 1, 2 and 4.
  const uint32_t levelScale = level > 0 ? 1u << (level - 1) : 0;
  // A device that reports no largest side (0) cuts nothing.
  const auto cut = [&](uint32_t side) {
    return device.maxTextureSide != 0 ? std::min(side, device.maxTextureSide) : side;
  };
  // With base 1024, level 2 and reduction 2, the sides are 256 for reflect, 512 for under, 64 for
  // glare and 512 for shadow, before the device limit.
  sizes.reflect = cut(sizes.base / 4 * levelScale / sizes.reduction);
  sizes.under = cut(sizes.base / 2 * levelScale / sizes.reduction);
  sizes.glare = cut(sizes.base / 8 / sizes.reduction);
  sizes.shadow = cut(sizes.base / sizes.reduction);
  return sizes;
}
