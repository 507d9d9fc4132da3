// What a frame's field passes may have on this device with these settings: the feature bits that
// survive, the reflection level, and the sides of the pass targets and the shadow map.
#pragma once

#include <cstdint>

#include "platform/d3d9/d3d9.h"

// Bits of `FieldFeatureMask`.
inline constexpr uint32_t kFeaturePoket = 0x00000002;
inline constexpr uint32_t kFeatureClip = 0x00000004;
inline constexpr uint32_t kFeatureTrans = 0x00000008;
inline constexpr uint32_t kFeatureWater = 0x00000010;
inline constexpr uint32_t kFeatureReflect = 0x00000020;
inline constexpr uint32_t kFeatureMulti = 0x00000040;
inline constexpr uint32_t kFeatureBump = 0x00000080;
inline constexpr uint32_t kFeatureNormalMap = 0x00000100;
inline constexpr uint32_t kFeatureBackground = 0x01000000;
inline constexpr uint32_t kFeatureSky = 0x02000000;
inline constexpr uint32_t kFeatureUnder = 0x04000000;
inline constexpr uint32_t kFeatureGlare = 0x08000000;
inline constexpr uint32_t kFeatureShadowCast = 0x10000000;
inline constexpr uint32_t kFeatureShadowReceive = 0x20000000;

// What the device offers the passes.
struct SFieldDeviceFacts {
  bool pixelShader20 = false;   // "ShaderEnable" on and pixel shaders 2.0
  bool vertexShader20 = false;  // "ShaderEnable" on and vertex shaders 2.0
  D3DFORMAT depthFormat = D3DFMT_UNKNOWN;
  uint32_t backWidth = 0;
  uint32_t backHeight = 0;
  uint32_t maxTextureSide = 0;
};

// The facts of the application's device and the shader setting.
SFieldDeviceFacts CurrentFieldDeviceFacts();

// The mask without the features the device cannot draw: the shader passes without shaders 2.0, the
// stencil windows without a stencil in the depth format.
uint32_t PruneFieldFeatures(uint32_t mask, const SFieldDeviceFacts& device);

// "ReflectLevel" when "BumpEnable" is on, else 0; the level is read as the settings page's 0 to 3.
int32_t FieldReflectLevel(int32_t bumpEnable, int32_t reflectLevel);

struct SFieldPassSizes {
  uint32_t base = 0;       // `PassBaseSize`
  uint32_t reduction = 1;  // 2^"FieldReduce"
  uint32_t reflect = 0;    // REFLECT, 0 at level 0
  uint32_t under = 0;      // UNDER, 0 at level 0
  uint32_t glare = 0;      // GLARE
  uint32_t shadow = 0;     // the shadow map
};

// The sides for a reflection level (0 to 3) and "FieldReduce" (read as 0 to 2), each cut to the
// device's largest texture.
SFieldPassSizes FieldPassSizes(const SFieldDeviceFacts& device, int32_t reflectLevel,
                               int32_t fieldReduce);
