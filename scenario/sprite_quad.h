// The screen vertices a sprite part is drawn with: pre-transformed, coloured, one texture
// coordinate; turned about their centre by a part's rotation and drawn as one strip.
#pragma once

#include <cstddef>
#include <cstdint>

#include "platform/d3d9/d3d9.h"

class D3DTexture;

struct SpriteVertex {  // FVF 0x144: position with reciprocal w, diffuse colour, one texture pair
  float x, y, z, rhw;
  D3DCOLOR colour;
  float u, v;
};
static_assert(sizeof(SpriteVertex) == 28);
inline constexpr uint32_t kSpriteVertexFvf = 0x144;

// Turns the vertices about (centreX, centreY) in the screen plane by the 2x2 part of the
// yaw-pitch-roll rotation (yaw = about y, pitch = about x).
void TurnSpriteVertices(SpriteVertex* vertices, size_t count, float centreX, float centreY,
                        float yaw, float pitch, float roll);
// Draws the vertices as a triangle strip with the texture (or none) on stage 0; a failed texture
// bind is logged and the strip is still drawn.
HRESULT DrawSpriteStrip(D3DTexture* texture, const SpriteVertex* vertices, size_t count);
// The size of the picture the texture was made from, in the picture's own pixels: sprite parts
// give their edges in them, and a texture loaded at a reduced size holds the same picture in fewer
// texels. 1 x 1 without a texture.
void SpritePictureSize(const D3DTexture* texture, float* width, float* height);
// Edges (left, top, right, bottom) in the picture's pixels as texels of the texture's top level,
// for draws that take texels.
void SpritePictureToTexels(const D3DTexture* texture, const float* picture, float* texels);
