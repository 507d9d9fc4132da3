// The scene clear and the four background forms.
#include "scene/field/field_background.h"

#include <algorithm>
#include <cfloat>
#include <cmath>
#include <numbers>

#include "media/device/d3d_application.h"
#include "media/device/d3d_texture.h"
#include "media/graphic/render_guards.h"
#include "media/planes/tween.h"
#include "scene/field/device_reads.h"
#include "scene/field/field_scene_state.h"
#include "scene/field/mesh_utilities.h"

namespace {

constexpr float kTwoPi = 2 * std::numbers::pi_v<float>;
// XYZRHW marks positions already in screen space, which the device does not transform. The field
// order of the vertex structs has to follow these flags.
constexpr uint32_t kPanoramaFvf = D3DFVF_XYZRHW | D3DFVF_DIFFUSE | D3DFVF_TEX1;
constexpr uint32_t kLandscapeFvf = D3DFVF_XYZRHW | D3DFVF_DIFFUSE | D3DFVF_SPECULAR | D3DFVF_TEX1;

struct PanoramaVertex {
  float x, y, z, rhw;
  D3DCOLOR colour;
  float u, v;
};
// Four position floats (16), a colour (4) and two texture coordinates (8); padding would break the
// stride given to the draw.
static_assert(sizeof(PanoramaVertex) == 28);

struct LandscapeVertex {
  float x, y, z, rhw;
  D3DCOLOR colour;
  D3DCOLOR specular;  // alpha: the fog factor
  float u, v;
};
// The specular colour adds 4 bytes to the 28 of the panorama vertex.
static_assert(sizeof(LandscapeVertex) == 32);

// The scene clear's colour: the pass clear's, in the environment's brightness.
D3DCOLOR ClearColour(IDirect3DDevice9* device, const SFieldEnv& environment) {
  const D3DCOLOR colour = FieldClearColour(device, environment);
  return environment.brightness != 1 ? ScaleBrightness(colour, environment.brightness) : colour;
}

// The heading of the view as a fraction of a turn, and the view direction.
float Heading(D3DXVECTOR3* direction) {
  *direction = TheD3DApplication->lookAt - TheD3DApplication->eye;
  // Looking along +z gives 0, along +x 0.25 and along -x -0.25, so the result lies between -0.5
  // and 0.5.
  return std::atan2(direction->x, direction->z) / kTwoPi;
}

// The corners of the rectangle (top-left, top-right, bottom-left, bottom-right) at pixel centres.
void PlaceCorners(const RECT& rect, float top, PanoramaVertex* corners) {
  // Direct3D 9 puts pixel centres at whole coordinates, so a 640 wide rectangle at 0 runs from
  // -0.5 to 639.5 for texels and pixels to line up.
  const float xs[2] = {rect.left - 0.5f, rect.right - 0.5f};
  const float ys[2] = {top - 0.5f, rect.bottom - 0.5f};
  // The low bit of the index picks left or right and the next one top or bottom, which is the
  // order of a triangle strip.
  for (int i = 0; i < 4; ++i) {
    corners[i].x = xs[i % 2];
    corners[i].y = ys[i / 2];
    // Depth 0 and rhw 1 give a flat quad without perspective; DrawLandscape takes just x and y
    // from these corners and works out its own.
    corners[i].z = 0;
    corners[i].rhw = 1;
  }
}

// Stretches the texture range u0 to u1 and v0 to v1 over the whole rectangle; the callers turn the
// camera by moving that range.
void DrawPanorama(const RECT& rect, D3DTexture* image, D3DCOLOR colour, float u0, float u1,
                  float v0, float v1) {
  PanoramaVertex quad[4];
  PlaceCorners(rect, static_cast<float>(rect.top), quad);
  const float us[2] = {u0, u1};
  const float vs[2] = {v0, v1};
  for (int i = 0; i < 4; ++i) {
    quad[i].colour = colour;
    quad[i].u = us[i % 2];
    quad[i].v = vs[i / 2];
  }
  D3DTexture::DrawPrimitive(image, kPanoramaFvf, quad, sizeof(PanoramaVertex));
}

// The part of a texture its image fills, which turns image fractions into texture coordinates: 640
// of 1024 gives 0.625. A size of 0 gives 1 instead of a division by zero.
float ImageShare(uint32_t part, uint32_t whole) {
  return whole != 0 ? static_cast<float>(part) / static_cast<float>(whole) : 1.0f;
}

// The row of the horizon: the far point of the ground along the view (with fog off its vanishing
// point, a direction with w = 0) through view and projection.
float HorizonRow(const RECT& rect, const SFieldEnv& environment) {
  const D3DApplication& app = *TheD3DApplication;
  D3DXVECTOR3 d = app.lookAt - app.eye;
  // Dropping the height leaves the compass direction, so the camera's pitch moves the row only
  // through the view matrix.
  d.y = 0;
  D3DXVec3Normalize(&d, &d);
  D3DXVECTOR4 horizon{d.x, 0, d.z, 0};
  if (environment.fogOn != 0) {
    // With fog on, the ground ends where the fog is full: fogEnd beyond the look-at point, at
    // ground height.
    const float reach = environment.fogEnd;
    horizon = D3DXVECTOR4{app.lookAt.x + d.x * reach, environment.landscapeHeight,
                          app.lookAt.z + d.z * reach, 1};
  }
  const D3DXMATRIX viewProjection = app.view * app.projection;
  D3DXVec4Transform(&horizon, &horizon, &viewProjection);
  const int32_t halfHeight = (rect.bottom - rect.top) / 2;
  // Projected height runs from 1 at the top to -1 at the bottom: in a 480 high rectangle starting
  // at 0, a height of 0 gives row 240 and 0.5 gives row 120. Truncation keeps it a whole row.
  return std::trunc((1 - horizon.y / horizon.w) * static_cast<float>(halfHeight) +
                    static_cast<float>(rect.top));
}

// Where the ray through the screen point meets the ground plane.
bool GroundPoint(const RECT& rect, float x, float y, float height, D3DXVECTOR3* point) {
  // Fails when no ray can be made or the ray runs parallel to the ground. The intersection takes
  // an endless line, so the point may lie behind the eye; DrawLandscape checks for that.
  D3DXVECTOR3 origin, direction;
  if (!ScreenToWorldRay(&rect, x - static_cast<float>(rect.left), y - static_cast<float>(rect.top),
                        &origin, &direction))
    return false;
  // The plane y = height, written as y - height = 0.
  const D3DXPLANE ground{0, 1, 0, -height};
  const D3DXVECTOR3 end = origin + direction;
  return D3DXPlaneIntersectLine(point, &ground, &origin, &end) != nullptr;
}

}  // namespace

D3DCOLOR FieldClearColour(IDirect3DDevice9* device, const SFieldEnv& environment) {
  // A background colour of 0 means not set and falls through to the fog colour or black.
  if (environment.bgColor != 0) return environment.bgColor;
  return ReadRenderState(device, D3DRS_FOGENABLE) != 0 ? ReadRenderState(device, D3DRS_FOGCOLOR)
                                                       : 0xFF000000;
}

uint32_t DepthClearFlags() {
  // Direct3D refuses a clear that asks for stencil on a depth format without one, so the flag
  // depends on the format.
  return D3DCLEAR_ZBUFFER | (DepthFormatHasStencil() ? D3DCLEAR_STENCIL : 0);
}

// Works on the four bytes alike, so alpha is scaled too. At brightness 1.5, 0x80 (128) becomes
// 192, while 200 goes past full and is held at 255. A negative or not-a-number product fails both
// tests and gives 0.
D3DCOLOR ScaleBrightness(D3DCOLOR colour, float brightness) {
  D3DCOLOR scaled = 0;
  for (int shift = 0; shift < 32; shift += 8) {
    const float product = static_cast<float>((colour >> shift) & 0xFF) / 255.0f * brightness;
    uint32_t channel = 0;
    if (product >= 1)
      channel = 255;
    else if (product > 0)
      channel = static_cast<uint32_t>(product * 255.0f + 0.5f);
    scaled |= channel << shift;
  }
  return scaled;
}

D3DCOLOR FogAlpha(D3DCOLOR colour, const EffectFog& fog, float distance) {
  if (fog.mode != D3DFOG_EXP && fog.mode != D3DFOG_EXP2 && fog.mode != D3DFOG_LINEAR) return colour;
  // The cast drops the fraction, so a factor of 0.5 becomes 127.
  const auto alpha = static_cast<uint32_t>(FogFactor(fog, distance) * 255.0f);
  return (alpha << 24) | (colour & 0x00FFFFFF);
}

// Clears first, then draws the image as one quad for its form. Lighting and fog are switched off
// for the quad, and the depth test and depth writes are on again at the end.
void DrawFieldBackground(const SFieldEnv& environment, const RECT& rect) {
  IDirect3DDevice9* device = D3DDevice();
  D3DTexture* image = FieldTarget(FIELD_TARGET_BACKGROUND);
  // The landscape covers just the part below its horizon, and without an image nothing covers the
  // rectangle, so these cases need the colour cleared. The other forms fill it and clear depth and
  // stencil alone.
  if (image == nullptr || environment.bgForm == BG_LANDSCAPE)
    device->Clear(0, nullptr, D3DCLEAR_TARGET | DepthClearFlags(), ClearColour(device, environment),
                  1.0f, 0);
  if (image == nullptr) return;
  if (environment.bgForm != BG_LANDSCAPE) device->Clear(0, nullptr, DepthClearFlags(), 0, 1.0f, 0);
  D3DCOLOR colour = environment.bgColor;
  if (environment.brightness != 1) colour = ScaleBrightness(colour, environment.brightness);

  using orvane::graphic::render_state_guard_t;
  using orvane::graphic::sampler_state_guard_t;
  {
    const render_state_guard_t lighting(D3DRS_LIGHTING, false);
    const render_state_guard_t fog(D3DRS_FOGENABLE, false);
    // Blending and the alpha test are not put back afterwards, so later drawing has to set its
    // own.
    device->SetRenderState(D3DRS_ALPHABLENDENABLE, FALSE);
    device->SetRenderState(D3DRS_ALPHATESTENABLE, FALSE);
    device->SetRenderState(D3DRS_SRCBLEND, D3DBLEND_ONE);
    device->SetRenderState(D3DRS_DESTBLEND, D3DBLEND_ZERO);
    // The panorama quads sit at depth 0, nearer than any model; the depth buffer has to keep the
    // cleared 1.0 for the scene to be drawn over them.
    device->SetRenderState(D3DRS_ZENABLE, FALSE);
    device->SetRenderState(D3DRS_ZWRITEENABLE, FALSE);
    switch (environment.bgForm) {
      case BG_PIPE: {
        // Headings can be negative and the range can pass the image's edge, so u is mirrored. The
        // pipe's v stays within 0 to 1 and needs no such mode.
        const sampler_state_guard_t u(0, D3DSAMP_ADDRESSU, D3DTADDRESS_MIRROR);
        DrawPipeBackground(colour, rect, image, environment);
        break;
      }
      case BG_SPHERE: {
        const sampler_state_guard_t u(0, D3DSAMP_ADDRESSU, D3DTADDRESS_MIRROR);
        const sampler_state_guard_t v(0, D3DSAMP_ADDRESSV, D3DTADDRESS_MIRROR);
        DrawSphereBackground(rect, environment, image, colour);
        break;
      }
      case BG_LANDSCAPE: {
        const sampler_state_guard_t u(0, D3DSAMP_ADDRESSU, D3DTADDRESS_MIRROR);
        const sampler_state_guard_t v(0, D3DSAMP_ADDRESSV, D3DTADDRESS_MIRROR);
        // The ground is the one form that takes fog, through the factors in its vertices, so fog
        // goes back on for it.
        device->SetRenderState(D3DRS_FOGENABLE, environment.fogOn != 0);
        DrawLandscape(rect, image, colour, environment);
        break;
      }
      // Any form value without a case of its own is drawn as a still picture.
      default: {
        const sampler_state_guard_t u(0, D3DSAMP_ADDRESSU, D3DTADDRESS_CLAMP);
        const sampler_state_guard_t v(0, D3DSAMP_ADDRESSV, D3DTADDRESS_CLAMP);
        const float destination[4] = {static_cast<float>(rect.left), static_cast<float>(rect.top),
                                      static_cast<float>(rect.right),
                                      static_cast<float>(rect.bottom)};
        // Measured in image pixels: a scale of 0.5 on a 640 wide image takes its left 320 pixels.
        const float source[4] = {0, 0, environment.bgScaleU * static_cast<float>(image->imageWidth),
                                 environment.bgScaleV * static_cast<float>(image->imageHeight)};
        D3DTexture::DrawRect(destination, source, image, colour);
        break;
      }
    }
  }
  device->SetRenderState(D3DRS_ZENABLE, TRUE);
  device->SetRenderState(D3DRS_ZWRITEENABLE, TRUE);
}

void DrawPipeBackground(D3DCOLOR colour, const RECT& rect, D3DTexture* image,
                        const SFieldEnv& environment) {
  D3DXVECTOR3 d;
  const float h = Heading(&d);
  const float k = ImageShare(image->imageWidth, image->width) * environment.bgScaleU;
  // The left edge sits at the heading and the width is the field of view's share of a turn. With k
  // = 1, a quarter-turn view at heading 0.25 shows u from 0.25 to 0.5.
  DrawPanorama(rect, image, colour, h * k, h * k + environment.fov / kTwoPi * k, 0, 1);
}

void DrawSphereBackground(const RECT& rect, const SFieldEnv& environment, D3DTexture* image,
                          D3DCOLOR colour) {
  D3DXVECTOR3 d;
  const float h = Heading(&d);
  const float length = D3DXVec3Length(&d);
  // Looking down gives a positive pitch and so a larger v, lower in the image. A zero-length view
  // direction counts as level.
  const float p = length > 0 ? std::asin(-d.y / length) : 0.0f;
  const float g = environment.fov / kTwoPi;
  const float ku = ImageShare(image->imageWidth, image->width) * environment.bgScaleU;
  const float kv = ImageShare(image->imageHeight, image->height) * environment.bgScaleV;
  // The centre row: straight up gives 0, level gives half of kv and straight down all of it.
  const float c = kv * (p / (std::numbers::pi_v<float> / 2) + 1) * 0.5f;
  const float e = kv * (environment.aspect * g);
  // Unlike the pipe, the range is centred on the heading and reaches g to either side: with a
  // quarter-turn view, g is 0.25 and u covers half a turn.
  DrawPanorama(rect, image, colour, ku * h - ku * g, ku * g + ku * h, c - e, c + e);
}

void DrawLandscape(const RECT& rect, D3DTexture* image, D3DCOLOR colour,
                   const SFieldEnv& environment) {
  const float horizon = HorizonRow(rect, environment);
  // A horizon that is not a number (a camera looking straight down) leaves only the clear.
  if (!std::isfinite(horizon) || horizon >= static_cast<float>(rect.bottom)) return;
  // The vanishing line itself meets the ground at no finite point: the ground starts a row below.
  const float first = environment.fogOn != 0 ? horizon : horizon + 1;
  // A horizon above the rectangle is held at its top edge, and the ground then fills all of it.
  const float top = std::max(first, static_cast<float>(rect.top));
  D3DXMATRIX identity;
  D3DXMatrixIdentity(&identity);
  D3D_SetTransform(D3DTS_WORLD, &identity);

  const D3DApplication& app = *TheD3DApplication;
  const D3DXMATRIX viewProjection = app.view * app.projection;
  EffectFog fog;
  CaptureEffectFog(&fog);
  PanoramaVertex corners[4];
  PlaceCorners(rect, top, corners);
  LandscapeVertex quad[4];
  // Each screen corner is traced back to its ground point, which is projected again for depth, fog
  // and texture position. If one corner fails, the whole quad is dropped.
  for (int i = 0; i < 4; ++i) {
    D3DXVECTOR3 ground;
    // Adding 0.5 undoes the shift made by PlaceCorners, so the ray goes through the true corner.
    if (!GroundPoint(rect, corners[i].x + 0.5f, corners[i].y + 0.5f, environment.landscapeHeight,
                     &ground))
      return;
    D3DXVECTOR4 clip;
    D3DXVec3Transform(&clip, &ground, &viewProjection);
    // Written as a negated test so that a w that is not a number is rejected as well.
    if (!(clip.w > 0)) return;  // the ground behind the eye
    // Depth is neither tested nor written here; beyond the far plane it is held at it.
    const float depth = std::min(clip.z / clip.w, 1.0f);
    // The reciprocal of w makes the texture recede in perspective. The scales are world units per
    // image: at scale 100, x = 250 gives u = 2.5, and z = 250 gives v = -2.5 because v runs
    // against z. The specular colour is black, so only its alpha, the fog factor, has an effect.
    quad[i] = LandscapeVertex{corners[i].x,
                              corners[i].y,
                              depth,
                              1 / clip.w,
                              colour,
                              FogAlpha(0, fog, clip.w),
                              ground.x / environment.bgScaleU,
                              ground.z * (-1 / environment.bgScaleV)};
  }
  D3DTexture::DrawPrimitive(image, kLandscapeFvf, quad, sizeof(LandscapeVertex));
}
