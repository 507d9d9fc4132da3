// The 2D draw of a sprite instance, the blend of its parts and the frame's auto-draw pass.
#include "scenario/sprite_draw.h"

#include <algorithm>
#include <cmath>
#include <utility>

#include "media/device/d3d_application.h"
#include "media/device/d3d_texture.h"
#include "scenario/sprite_quad.h"

// Draws the parts of a sprite's current frame as flat quads in screen space. DrawAutoSprites walks
// the instances and hands each eligible one to DrawSprite, which empties the bounds, picks the
// parts whose frame matches and optionally sets their blend. DrawPart then places each part, sends
// it down a plain or a turned path and grows the bounds by its rectangle. The instance's drawn
// flag joins the two entry points: a sprite drawn directly is passed over by the automatic pass.
int32_t EffectiveSpriteBlend(int32_t textureMode, int32_t blendOverride) {
  if (blendOverride == kSpriteOwnBlend || textureMode == 2 || textureMode == 3) return textureMode;
  return blendOverride;
}

void SpriteBlendFactors(int32_t mode, uint32_t* source, uint32_t* destination) {
  switch (mode) {
    case 2: *source = D3DBLEND_SRCALPHA, *destination = D3DBLEND_ONE; return;
    case 3: *source = D3DBLEND_ZERO, *destination = D3DBLEND_INVSRCCOLOR; return;
    case 4: *source = D3DBLEND_ZERO, *destination = D3DBLEND_INVDESTCOLOR; return;
    default: *source = D3DBLEND_SRCALPHA, *destination = D3DBLEND_INVSRCALPHA;
  }
}

namespace {

void SetBlend(IDirect3DDevice9* device, int32_t mode) {
  uint32_t source = 0, destination = 0;
  SpriteBlendFactors(mode, &source, &destination);
  device->SetRenderState(D3DRS_SRCBLEND, source);
  device->SetRenderState(D3DRS_DESTBLEND, destination);
}

// The edges are sorted first because a negative scale puts the right edge left of the left one.
// Rounding goes outward, so 10.2 to 19.5 covers 10 to 20.
void GrowBounds(RECT& bounds, const float* rect) {
  const float left = std::min(rect[0], rect[2]), right = std::max(rect[0], rect[2]);
  const float top = std::min(rect[1], rect[3]), bottom = std::max(rect[1], rect[3]);
  bounds.left = std::min(bounds.left, static_cast<LONG>(std::floor(left)));
  bounds.top = std::min(bounds.top, static_cast<LONG>(std::floor(top)));
  bounds.right = std::max(bounds.right, static_cast<LONG>(std::ceil(right)));
  bounds.bottom = std::max(bounds.bottom, static_cast<LONG>(std::ceil(bottom)));
}

// A part whose rotation or the sprite's angle turns it: four vertices about the destination's
// centre, texture coordinates from the source edges (in the picture's pixels).
void DrawTurnedPart(const ISprite& sprite, const SpritePart& part, D3DTexture* texture,
                    const float* source, const float* destination, float roll) {
  float width = 1, height = 1;
  SpritePictureSize(texture, &width, &height);
  const float u0 = source[0] / width, v0 = source[1] / height;
  const float u1 = source[2] / width, v1 = source[3] / height;
  // Direct3D 9 has pixel centres at whole coordinates, so the half-pixel shift lines texels up
  // with pixels.
  const float left = destination[0] - 0.5f, top = destination[1] - 0.5f;
  const float right = destination[2] - 0.5f, bottom = destination[3] - 0.5f;
  SpriteVertex quad[4] = {{left, top, QuadDepth, 1.0f, sprite.colour, u0, v0},
                          {right, top, QuadDepth, 1.0f, sprite.colour, u1, v0},
                          {left, bottom, QuadDepth, 1.0f, sprite.colour, u0, v1},
                          {right, bottom, QuadDepth, 1.0f, sprite.colour, u1, v1}};
  TurnSpriteVertices(quad, 4, (left + right) * 0.5f, (top + bottom) * 0.5f, part.rotationY,
                     part.rotationX, roll);
  DrawSpriteStrip(texture, quad, 4);
}

void DrawPart(ISprite& sprite, const SpritePart& part, D3DTexture* texture) {
  float source[4] = {static_cast<float>(part.left), static_cast<float>(part.top),
                     static_cast<float>(part.right), static_cast<float>(part.bottom)};
  float ox = static_cast<float>(part.offsetX), oy = static_cast<float>(part.offsetY);
  // A mirrored part lies on the other side of the sprite position, its texture reversed.
  if (sprite.flags & kSpriteMirrorX) {
    // Example: a part 32 wide with offset -10 spans -10 to 22 around the position; mirrored, its
    // offset becomes -32 + 10 = -22 and it spans -22 to 10.
    ox = static_cast<float>(part.left - part.right) - ox;
    std::swap(source[0], source[2]);
  }
  if (sprite.flags & kSpriteMirrorY) {
    oy = static_cast<float>(part.top - part.bottom) - oy;
    std::swap(source[1], source[3]);
  }
  float destination[4];
  destination[0] = sprite.x + sprite.scaleX * ox;
  destination[1] = sprite.y + sprite.scaleY * oy;
  destination[2] = destination[0] + sprite.scaleX * static_cast<float>(part.right - part.left);
  destination[3] = destination[1] + sprite.scaleY * static_cast<float>(part.bottom - part.top);
  // A filter of 0 leaves the sampler as the device has it; any other value stays set on the device
  // after this draw.
  if (sprite.textureFilter != 0) {
    IDirect3DDevice9* device = D3DDevice();
    device->SetSamplerState(0, D3DSAMP_MINFILTER, sprite.textureFilter);
    device->SetSamplerState(0, D3DSAMP_MAGFILTER, sprite.textureFilter);
  }
  const float roll = sprite.angle - part.rotationZ;
  if (roll == 0 && part.rotationX == 0 && part.rotationY == 0) {
    // Only this path converts to texels; DrawTurnedPart needs the edges in picture pixels because
    // it divides by the picture size itself.
    float texels[4];
    SpritePictureToTexels(texture, source, texels);
    D3DTexture::DrawQuad(sprite.colour, texels, texture, destination);
  } else {
    DrawTurnedPart(sprite, part, texture, source, destination, roll);
  }
  GrowBounds(sprite.bounds, destination);
}

}  // namespace

void DrawSprite(ISprite* sprite, bool setBlend) {
  // Reset before the early return, so a sprite that cannot be drawn does not keep the bounds of an
  // earlier draw.
  sprite->bounds = kSpriteEmptyBounds;
  IDirect3DDevice9* device = D3DDevice();
  if (sprite->resource == nullptr || device == nullptr) return;
  const SpriteFileData& data = sprite->resource->data;
  for (const SpritePart& part : data.parts) {
    if (part.frame != sprite->currentFrame) continue;
    // The index is not checked here; the file reader refuses a part that names a texture past the
    // table.
    const SpriteTexture& texture = data.textures[part.textureIndex];
    if (setBlend) SetBlend(device, EffectiveSpriteBlend(texture.blendMode, sprite->blendOverride));
    DrawPart(*sprite, part, texture.texture.get());
  }
  sprite->drawn = 1;
}

void DrawAutoSprites() {
  for (ISprite* sprite : SpriteInstances()) {
    if (sprite->detached || sprite->resource == nullptr || (sprite->flags & kSpriteAutoDraw) == 0 ||
        sprite->drawn)
      continue;
    DrawSprite(sprite, true);
    // DrawSprite returns before setting the flag when there is no device, so it is set here for
    // that case too.
    sprite->drawn = 1;
  }
}
