// The mirrored camera of the reflection pass and its sky quad.
#include "scene/field/mirror_camera.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "media/device/d3d_application.h"
#include "media/device/d3d_texture.h"
#include "scene/field/device_reads.h"
#include "scene/field/field_scene_state.h"

namespace {

// Builds the camera for drawing the scene as a plane reflects it, and draws a textured sky quad
// tilted with that plane. The camera's axis and angle link the two: the angle is applied twice to
// the up vector and once to the quad. The quad is placed at the bottom point held in
// `MirrorState`, which must be set before the draw. Drawing saves a group of render states first
// and puts them back at the end.
constexpr uint32_t kSkyFvf = D3DFVF_XYZ | D3DFVF_DIFFUSE | D3DFVF_TEX1;

// The members follow the order that the vertex format prescribes: position, diffuse colour,
// texture coordinates.
struct SkyVertex {
  float x, y, z;
  D3DCOLOR colour;
  float u, v;
};
static_assert(sizeof(SkyVertex) == 24);

// Each channel the mean of the two colours'.
D3DCOLOR AverageColour(D3DCOLOR a, D3DCOLOR b) {
  D3DCOLOR mean = 0;
  // Each sum is halved before it is shifted back, so no carry reaches the next channel. Halves
  // round down: 0xFF and 0x00 give 0x7F.
  for (int shift = 0; shift < 32; shift += 8)
    mean |= ((((a >> shift) & 0xFF) + ((b >> shift) & 0xFF)) / 2) << shift;
  return mean;
}

void DrawStrip(IDirect3DDevice9* device, const SkyVertex (&quad)[4]) {
  device->SetFVF(kSkyFvf);
  device->DrawPrimitiveUP(D3DPT_TRIANGLESTRIP, 2, quad, sizeof(SkyVertex));
}

}  // namespace

D3DXVECTOR3 ReflectInPlane(const D3DXPLANE& plane, const D3DXVECTOR3& point) {
  const D3DXVECTOR3 normal{plane.a, plane.b, plane.c};
  const float lengthSquared = D3DXVec3Dot(&normal, &normal);
  if (lengthSquared == 0) return point;
  // Dividing by the squared length lets the plane be unnormalised. For (0, 2, 0, -4), the plane y
  // = 2, a point at y = 5 gives 6 / 4 = 1.5, a foot at y = 2 and an image at y = -1.
  const D3DXVECTOR3 foot = point - normal * (D3DXPlaneDotCoord(&plane, &point) / lengthSquared);
  return foot + (foot - point);
}

SMirrorCamera MirrorCamera(const D3DXPLANE& plane, const D3DXVECTOR3& normal,
                           const D3DXVECTOR3& eye, const D3DXVECTOR3& lookAt) {
  SMirrorCamera camera;
  camera.eye = ReflectInPlane(plane, eye);
  camera.lookAt = ReflectInPlane(plane, lookAt);
  const D3DXVECTOR3 straightUp{0, 1, 0};
  // For a unit normal the length of this product is the sine of its tilt from straight up, which
  // the arcsine below relies on.
  D3DXVec3Cross(&camera.axis, &straightUp, &normal);
  const float length = D3DXVec3Length(&camera.axis);
  // A vertical normal leaves no direction in the product, and normalising it would divide by about
  // zero; a fixed horizontal axis stands in.
  if (length < 1e-6f) {
    camera.axis = D3DXVECTOR3{-1, 0, 0};
    camera.angle = 0;
  } else {
    camera.axis = camera.axis * (1 / length);
    // Rounding can take the length just above 1, where the arcsine is not a number.
    camera.angle = std::asin(std::min(length, 1.0f));
  }
  // The arcsine stops at 90 degrees, so a normal pointing downwards needs the supplement: a sine
  // of 0.5 means 150 degrees, not 30.
  if (normal.y < 0) camera.angle = std::numbers::pi_v<float> - camera.angle;
  D3DXMATRIX turn;
  D3DXMatrixRotationAxis(&turn, &camera.axis, 2 * camera.angle);
  D3DXVec3TransformNormal(&camera.up, &straightUp, &turn);
  return camera;
}

void DrawSkyQuad(const SFieldEnv& environment, const SMirrorCamera& camera, D3DTexture* sky,
                 D3DCOLOR lightColour, double time) {
  IDirect3DDevice9* device = D3DDevice();
  constexpr D3DRENDERSTATETYPE kKept[] = {D3DRS_CULLMODE, D3DRS_LIGHTING, D3DRS_AMBIENT,
                                          D3DRS_FOGENABLE, D3DRS_ZWRITEENABLE};
  uint32_t kept[std::size(kKept)] = {};
  for (size_t i = 0; i < std::size(kKept); ++i) kept[i] = ReadRenderState(device, kKept[i]);
  // Indices 3 and 2 pick fog and ambient out of `kKept`, so reordering that list means changing
  // them too.
  const bool fog = kept[3] != 0;
  const D3DCOLOR colour = AverageColour(lightColour, kept[2]);
  device->SetRenderState(D3DRS_CULLMODE, D3DCULL_NONE);
  device->SetRenderState(D3DRS_LIGHTING, FALSE);
  device->SetRenderState(D3DRS_AMBIENT, 0xFFFFFFFF);
  device->SetRenderState(D3DRS_FOGENABLE, FALSE);
  device->SetRenderState(D3DRS_ZENABLE, FALSE);
  device->SetRenderState(D3DRS_ZWRITEENABLE, FALSE);

  D3DXMATRIX turn, place;
  D3DXMatrixRotationAxis(&turn, &camera.axis, camera.angle);
  const D3DXVECTOR3& bottom = MirrorState.bottom;
  D3DXMatrixTranslation(&place, bottom.x, bottom.y, bottom.z);
  // The turn comes first, so the quad tilts about its own origin before it is moved to the bottom
  // point.
  const D3DXMATRIX world = turn * place;
  device->SetTransform(D3DTS_WORLD, &world);

  const float w = environment.skyHalfWidth, h = environment.skyHeight;
  const float d = environment.skyHalfDepth, r = environment.skyRepeat;
  const auto u = static_cast<float>(environment.skyScrollU * time);
  const auto v = static_cast<float>(environment.skyScrollV * time);
  // Corners are in strip order. The scroll shifts all of them alike, so the image repeats `r`
  // times each way at any time.
  SkyVertex quad[4] = {{-w, h, d, colour, u, v},
                       {w, h, d, colour, u + r, v},
                       {-w, h, -d, colour, u, v + r},
                       {w, h, -d, colour, u + r, v + r}};
  D3D_SetTexture(sky, 0);
  DrawStrip(device, quad);
  if (fog) {
    // Device fog is off for this quad, so the same corners are drawn again in the fog colour with
    // an alpha of 128 of 255.
    const D3DCOLOR veil = (ReadRenderState(device, D3DRS_FOGCOLOR) & 0x00FFFFFF) | 0x80000000;
    for (SkyVertex& vertex : quad) vertex.colour = veil;
    device->SetTexture(0, nullptr);
    device->SetRenderState(D3DRS_ALPHABLENDENABLE, TRUE);
    device->SetRenderState(D3DRS_SRCBLEND, D3DBLEND_SRCALPHA);
    device->SetRenderState(D3DRS_DESTBLEND, D3DBLEND_INVSRCALPHA);
    DrawStrip(device, quad);
    device->SetRenderState(D3DRS_ALPHABLENDENABLE, FALSE);
  }
  // The depth test is not among the kept states: it is turned on here whatever it was before.
  device->SetRenderState(D3DRS_ZENABLE, TRUE);
  for (size_t i = 0; i < std::size(kKept); ++i) device->SetRenderState(kKept[i], kept[i]);
}
