// Small helpers that turn settings into device states: the shader checks, the sampler filters of
// the filter settings, and the file-name part of a game path that resources take as their name.
#pragma once

#include <cstdint>

// Where the launcher's "ShaderEnable" switch lives; the shell points it at its running value at
// start-up. Until then the switch reads as on.
void SetShaderEnableSource(const int32_t* shaderEnable);

// "ShaderEnable" is on and the device's vertex (pixel) shader version is at least 2.0.
bool UsableVertexShader20();
bool UsablePixelShader20();

// For sampler stages 0 to `lastStage` inclusive: the minification and magnification filters of the
// two settings, and the larger of their anisotropies as the maximum anisotropy.
void SetSamplerFilters(int32_t minSetting, uint32_t lastStage, int32_t magSetting);

// The part after the last backslash, slash or colon (stepping by character); the whole text when it
// has none.
const char* FileNamePartOf(const char* path);
