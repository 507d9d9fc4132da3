// The scene pass's clear and background: a still picture, a panorama turning with the camera's
// heading (and pitch), or an endless fogged ground below the horizon, drawn as screen quads behind
// everything; and the fog factor those quads carry.
#pragma once

#include <cstdint>

#include "platform/d3d9/d3d9.h"
#include "scene/effects/effect_fog.h"
#include "scene/text/field_environment.h"

class D3DTexture;

enum EBackgroundForm : int32_t {
  BG_FLAT = 0,
  BG_PIPE = 1,
  BG_SPHERE = 2,
  BG_LANDSCAPE = 3,
};

// What a pass clears to: the background colour, else the fog colour with fog on, else opaque black.
D3DCOLOR FieldClearColour(IDirect3DDevice9* device, const SFieldEnv& environment);
// The depth buffer, and its stencil where the depth format has one.
uint32_t DepthClearFlags();

// Each channel times the brightness, clamped.
D3DCOLOR ScaleBrightness(D3DCOLOR colour, float brightness);
// The colour with its alpha replaced by the fog factor of the distance; unchanged without a fog
// mode.
D3DCOLOR FogAlpha(D3DCOLOR colour, const EffectFog& fog, float distance);

// Clears the viewport rectangle and draws the background image (`FieldTargets` slot 0) in the
// environment's form.
void DrawFieldBackground(const SFieldEnv& environment, const RECT& rect);
void DrawPipeBackground(D3DCOLOR colour, const RECT& rect, D3DTexture* image,
                        const SFieldEnv& environment);
void DrawSphereBackground(const RECT& rect, const SFieldEnv& environment, D3DTexture* image,
                          D3DCOLOR colour);
// Draws nothing when the horizon lies at or below the rectangle's bottom, or is not a number.
void DrawLandscape(const RECT& rect, D3DTexture* image, D3DCOLOR colour,
                   const SFieldEnv& environment);
