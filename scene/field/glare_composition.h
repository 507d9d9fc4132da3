// The glare of a field frame: the scene image, a reduced copy of it spread over the frame in
// additive grey quads (grown about the centre, or streaked in star directions), and the final
// pass that lays the scene over its glare again.
#pragma once

#include <cstdint>
#include <vector>

#include "platform/d3d9/d3d9.h"
#include "scene/text/field_environment.h"

class D3DTexture;

// Directions and steps are each cut to this many: every pair is a full-screen quad.
inline constexpr int32_t kMaxGlareCount = 16;

struct SGlareQuad {
  float rect[4];  // left, top, right, bottom
  D3DCOLOR colour;
};

// The additive quads over the rectangle for a back buffer of that size: with fewer than two
// directions each step grows about the centre, else each direction's steps stretch one way.
std::vector<SGlareQuad> GlareQuads(const SFieldEnv& environment, const RECT& rect,
                                   uint32_t backWidth, uint32_t backHeight);

// Lays the scene image over the back buffer's rectangle, with its glare when there is a glare
// image.
void ComposeGlare(const SFieldEnv& environment, const RECT& rect, D3DTexture* scene,
                  D3DTexture* glare);
