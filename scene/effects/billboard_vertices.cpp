// Projection and placement of billboard corners.
#include "scene/effects/billboard_vertices.h"

#include "media/planes/tween.h"
#include "scene/effects/effect_capture.h"
#include "scene/effects/effect_fog.h"

// Projects world points into pixels with the captured view and builds the matrices that place
// world shapes. Projection divides by w, shifts and scales to the half screen size and flips y,
// since clip y grows upward and screen y downward. The fog factor is taken from w before the
// divide. Placement rotates about the shape's own origin first and then adds the position to the
// translation row.
bool ProjectEffectPoint(const D3DXVECTOR3& world, ProjectedPoint* out) {
  const EffectView& view = g_effectView;
  D3DXVECTOR4 clip;
  D3DXVec3Transform(&clip, &world, &view.viewProjection);
  if (clip.z < 0 || !(clip.w > 0)) return false;
  const float rhw = 1 / clip.w;
  out->x = (clip.x * rhw + view.offsetX) * view.halfWidth;
  out->y = (view.offsetY - clip.y * rhw) * view.halfHeight;
  out->z = clip.z * rhw;
  out->rhw = rhw;
  out->specular = 0;
  if (view.fog.on != 0)
    out->specular = static_cast<uint32_t>(FogFactor(view.fog, clip.w) * 255) << 24;
  return true;
}

D3DXMATRIX TurnUpOnto(const D3DXVECTOR3& axis) {
  const D3DXVECTOR3 up(0, 1, 0);
  D3DXVECTOR3 unit, about;
  D3DXVec3Normalize(&unit, &axis);
  float angle = 0;
  GetRotationAxisAngle(&about, &up, &angle, &unit);  // before `angle` is read
  D3DXMATRIX turn;
  D3DXMatrixRotationAxis(&turn, &about, angle);
  return turn;
}

D3DXMATRIX PlacementMatrix(const float* position, float angle, const float* axis, bool align) {
  const D3DXVECTOR3 along(axis[0], axis[1], axis[2]);
  D3DXMATRIX m;
  D3DXMatrixIdentity(&m);
  if (align) {
    D3DXMATRIX spin;
    D3DXMatrixRotationY(&spin, angle);
    const D3DXMATRIX turn = TurnUpOnto(along);
    // Row vectors apply the left matrix first, so the spin still happens about local up before
    // that axis is turned.
    D3DXMatrixMultiply(&m, &spin, &turn);
  } else if (angle != 0) {
    // A zero angle leaves the identity, so the shape is only moved.
    D3DXMatrixRotationAxis(&m, &along, angle);
  }
  m._41 += position[0];
  m._42 += position[1];
  m._43 += position[2];
  return m;
}
