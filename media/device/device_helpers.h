// Small helpers that turn settings into device states: the shader checks, the sampler filters of
// the filter settings, and the stage setting of screen quads.
#pragma once

#include <cstdint>

// "ShaderEnable" is on and the device's vertex (pixel) shader version is at least 2.0.
bool UsableVertexShader20();
bool UsablePixelShader20();

// For sampler stages 0 to `lastStage` inclusive: the minification and magnification filters of the
// two settings, and the larger of their anisotropies as the maximum anisotropy.
void SetSamplerFilters(int32_t minSetting, uint32_t lastStage, int32_t magSetting);

// Stage 0's colour and alpha are the texture's times the vertices' (what a tinted quad needs).
void SetTextureTimesDiffuse();

// Stage 0 for 2D drawn over the canvas: clamped addressing, point sampling at canvas scale 1 and
// linear sampling when scaled, and the texture times the vertices' colour.
void SetCanvasTextureStage();
