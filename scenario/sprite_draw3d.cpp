// Sprites in the world: each part a billboard around the projected anchor, sized by the camera's
// projection scale and layered in depth, lying flat on the screen or standing upright on the
// ground; and the screen rectangles of such a pass.
#include <algorithm>
#include <cmath>
#include <numbers>
#include <utility>

#include "media/device/d3d_application.h"
#include "media/device/d3d_texture.h"
#include "platform/d3dx/d3dx_math.h"
#include "scenario/sprite_draw.h"
#include "scenario/sprite_quad.h"

namespace {

struct ScreenPoint {
  float x = 0, y = 0, z = 0, rhw = 0;
};

// False when the point lies outside the viewport's depth range (or on the eye plane).
bool Project(const D3DXVECTOR3& world, ScreenPoint* out) {
  const float point[3] = {world.x, world.y, world.z};
  float screen[4];
  if (!D3D_ProjectToScreen(point, screen)) return false;
  *out = {screen[0], screen[1], screen[2], screen[3]};
  return true;
}

bool PassSelects(int32_t pass, int32_t textureMode, int32_t blendOverride) {
  if (pass == 5) return textureMode < 5;
  return EffectiveSpriteBlend(textureMode, blendOverride) == pass;
}

D3DXVECTOR3 Anchor(const ISprite& sprite) {
  return D3DXVECTOR3(sprite.worldX + sprite.x, sprite.worldY + sprite.y, sprite.worldZ + sprite.z);
}

// Where a part goes on the screen: around its projected anchor, the pivot taken from its offset,
// its size from the texel size in the world and the camera's projection scale.
struct Placement {
  ScreenPoint anchor;
  float left, top, right, bottom;  // screen rectangle
  float u0, v0, u1, v1;            // picture edges in its pixels, swapped when mirrored
  float roll;
};

bool PlacePart(const ISprite& sprite, const SpritePart& part, Placement* out) {
  const float width = static_cast<float>(part.right - part.left);
  const float height = static_cast<float>(part.bottom - part.top);
  if (width == 0 || height == 0 || !Project(Anchor(sprite), &out->anchor)) return false;
  float fx = -static_cast<float>(part.offsetX) / width - 0.5f;
  float fy = -static_cast<float>(part.offsetY) / height - 0.5f;
  out->u0 = static_cast<float>(part.left), out->u1 = static_cast<float>(part.right);
  out->v0 = static_cast<float>(part.top), out->v1 = static_cast<float>(part.bottom);
  out->roll = sprite.angle - part.rotationZ;
  if (sprite.flags & kSpriteMirrorX) {
    fx = -fx;
    out->roll = -out->roll;
    std::swap(out->u0, out->u1);
  }
  if (sprite.flags & kSpriteMirrorY) {
    fy = -fy;
    out->roll = -out->roll;
    std::swap(out->v0, out->v1);
  }
  const float pixels = TheD3DApplication->screenSizeFactor * out->anchor.rhw;
  const float w = width / sprite.pixelsPerWorldUnit * sprite.scaleX * pixels;
  const float h = height / sprite.pixelsPerWorldUnit * sprite.scaleY * pixels;
  out->left = out->anchor.x + (-fx - 0.5f) * w;
  out->right = out->anchor.x + (0.5f - fx) * w;
  out->top = out->anchor.y + (-fy - 0.5f) * h;
  out->bottom = out->anchor.y + (0.5f - fy) * h;
  return true;
}

// Moves the point (x, y) away from the centre (cx, cy) by the scale on each axis.
void ScaleAbout(float cx, float cy, float scaleX, float scaleY, float* x, float* y) {
  *x = cx + (*x - cx) * scaleX;
  *y = cy + (*y - cy) * scaleY;
}

void ScaleAboutCentre(float* left, float* top, float* right, float* bottom, float scaleX,
                      float scaleY) {
  const float cx = (*left + *right) * 0.5f, cy = (*top + *bottom) * 0.5f;
  ScaleAbout(cx, cy, scaleX, scaleY, left, top);
  ScaleAbout(cx, cy, scaleX, scaleY, right, bottom);
}

// The world points whose depths the quad's rows take, pulled toward the camera and layered: part
// k of the frame nearer by half a spacing per part, higher points farther back.
struct DepthPoints {
  D3DXVECTOR3 upper, anchor, lower, ground;
};

DepthPoints LayeredPoints(const ISprite& sprite, const SpritePart& part, int32_t k) {
  const D3DApplication& app = *TheD3DApplication;
  const float height = static_cast<float>(part.bottom - part.top);
  const float offset = static_cast<float>(part.offsetY) / height;
  const float worldHeight = height / sprite.pixelsPerWorldUnit * sprite.scaleY;
  const D3DXVECTOR3 pulled = Anchor(sprite) - app.viewDirection * sprite.cameraPull;
  DepthPoints points;
  points.anchor = pulled;
  points.upper = D3DXVECTOR3(pulled.x, pulled.y - worldHeight * offset, pulled.z);
  points.lower = D3DXVECTOR3(points.upper.x, points.upper.y - worldHeight, points.upper.z);
  // The part's height below the anchor, laid down on the ground away from the camera.
  const float below = worldHeight * (1.0f + offset);
  points.ground = D3DXVECTOR3(
      pulled.x, pulled.y,
      pulled.z - (1.0f - std::fabs(app.viewDirection.y)) * std::numbers::pi_v<float> * below);
  for (D3DXVECTOR3* point : {&points.upper, &points.anchor, &points.lower, &points.ground})
    point->z += point->y * 0.15f * sprite.layerSpacing - 0.5f * k * sprite.layerSpacing;
  return points;
}

// One row of a billboard: its two corners at screen height y with depth z; texture coordinates
// from the picture's pixels over the picture's size, however many texels the texture holds.
void Row(SpriteVertex* row, const Placement& at, float y, float z, float rhw, float v,
         D3DCOLOR colour, float pictureWidth, float pictureHeight) {
  row[0] = {at.left, y, z, rhw, colour, at.u0 / pictureWidth, v / pictureHeight};
  row[1] = {at.right, y, z, rhw, colour, at.u1 / pictureWidth, v / pictureHeight};
}

// The rows of the part's quad: two, or three when an upright part stands on its anchor. Returns
// the vertex count, 0 when a point cannot be projected.
size_t BuildBillboard(const ISprite& sprite, const SpritePart& part, int32_t k, const Placement& at,
                      D3DTexture* texture, SpriteVertex* vertices) {
  float tw = 1, th = 1;
  SpritePictureSize(texture, &tw, &th);
  const DepthPoints points = LayeredPoints(sprite, part, k);
  ScreenPoint upper, anchor, lower, ground;
  if (!Project(points.upper, &upper)) return 0;
  if ((sprite.flags & kSpriteUpright) == 0) {
    if (!Project(points.lower, &lower)) return 0;
    Row(vertices, at, at.top, upper.z, upper.rhw, at.v0, sprite.colour, tw, th);
    Row(vertices + 2, at, at.bottom, lower.z, upper.rhw, at.v1, sprite.colour, tw, th);
    return 4;
  }
  if (!Project(points.anchor, &anchor) || !Project(points.ground, &ground)) return 0;
  const float standing =
      -static_cast<float>(part.offsetY) / static_cast<float>(part.bottom - part.top);
  // Only a part that reaches below its anchor has a lower half to lay on the ground.
  if (at.roll == 0 && standing > 0 && standing < 1) {
    const float v = at.v0 + (at.v1 - at.v0) * standing;
    Row(vertices, at, at.top, upper.z, anchor.rhw, at.v0, sprite.colour, tw, th);
    Row(vertices + 2, at, at.anchor.y, anchor.z, anchor.rhw, v, sprite.colour, tw, th);
    Row(vertices + 4, at, at.bottom, ground.z, anchor.rhw, at.v1, sprite.colour, tw, th);
    return 6;
  }
  Row(vertices, at, at.top, upper.z, upper.rhw, at.v0, sprite.colour, tw, th);
  Row(vertices + 2, at, at.bottom, anchor.z, upper.rhw, at.v1, sprite.colour, tw, th);
  return 4;
}

void DrawPart3D(const ISprite& sprite, const SpritePart& part, int32_t k, D3DTexture* texture) {
  Placement at;
  if (!PlacePart(sprite, part, &at)) return;
  SpriteVertex vertices[6];
  const size_t count = BuildBillboard(sprite, part, k, at, texture, vertices);
  if (count == 0) return;
  const float cx = (at.left + at.right) * 0.5f, cy = (at.top + at.bottom) * 0.5f;
  if (part.scaleX != 1.0f || part.scaleY != 1.0f) {
    for (size_t i = 0; i < count; ++i)
      ScaleAbout(cx, cy, part.scaleX, part.scaleY, &vertices[i].x, &vertices[i].y);
  }
  if (at.roll != 0 || part.rotationX != 0 || part.rotationY != 0)
    TurnSpriteVertices(vertices, count, cx, cy, part.rotationY, part.rotationX, at.roll);
  DrawSpriteStrip(texture, vertices, count);
}

}  // namespace

void DrawSprite3D(ISprite* sprite, int32_t pass) {
  if (sprite->resource == nullptr || TheD3DApplication == nullptr) return;
  if ((sprite->colour >> 24) != 0) {
    const SpriteFileData& data = sprite->resource->data;
    int32_t k = 0;
    for (const SpritePart& part : data.parts) {
      if (part.frame != sprite->currentFrame) continue;
      const SpriteTexture& texture = data.textures[part.textureIndex];
      if (PassSelects(pass, texture.blendMode, sprite->blendOverride))
        DrawPart3D(*sprite, part, k, texture.texture.get());
      ++k;
    }
  }
  sprite->drawn = 1;
}

float GetSpriteScreenRects(const ISprite* sprite, int32_t pass,
                           std::vector<SpriteScreenRect>* rects) {
  float deepest = 0;
  if (sprite->resource == nullptr || TheD3DApplication == nullptr) return deepest;
  const SpriteFileData& data = sprite->resource->data;
  for (const SpritePart& part : data.parts) {
    if (part.frame != sprite->currentFrame) continue;
    if (!PassSelects(pass, data.textures[part.textureIndex].blendMode, sprite->blendOverride))
      continue;
    Placement at;
    if (!PlacePart(*sprite, part, &at)) continue;
    if (part.scaleX != 0 || part.scaleY != 0)
      ScaleAboutCentre(&at.left, &at.top, &at.right, &at.bottom, part.scaleX, part.scaleY);
    rects->push_back({at.left, at.top, at.right, at.bottom});
    deepest = std::max(deepest, at.anchor.z);
  }
  return deepest;
}
