// The effect view capture from the device's fog states and the device record's camera cache.
#include "scene/effects/effect_capture.h"

#include <cmath>

#include "media/device/d3d_application.h"
#include "scene/effects/effect_fog.h"

EffectView g_effectView;

namespace {

void CaptureViewportTerms(EffectView& view, const D3DVIEWPORT9& viewport) {
  view.halfWidth = static_cast<float>(viewport.Width) / 2;
  view.halfHeight = static_cast<float>(viewport.Height) / 2;
  // An empty viewport keeps offsets of 1 rather than dividing by zero.
  view.offsetX = view.halfWidth != 0 ? static_cast<float>(viewport.X) / view.halfWidth + 1 : 1;
  view.offsetY = view.halfHeight != 0 ? static_cast<float>(viewport.Y) / view.halfHeight + 1 : 1;
}

// The screen half-width in pixels of one world unit at view depth 1. An orthographic projection
// (no w from z) counts its z row as 0 instead of dividing by zero.
float PixelScale(const D3DXMATRIX& p, float viewportWidth) {
  const float zTerm = p._34 != 0 ? p._31 / p._34 : 0;
  return (p._11 + p._21 + zTerm + p._41) / (p._14 + p._24 + 1 + p._44) * viewportWidth / 2;
}

}  // namespace

void CaptureEffectCamera(EffectView& view) {
  const D3DApplication& app = *TheD3DApplication;
  D3DXVECTOR3 forward(app.lookAt.x - app.eye.x, app.lookAt.y - app.eye.y, app.lookAt.z - app.eye.z);
  view.distance = D3DXVec3Length(&forward);
  view.yaw = std::atan2(forward.x, forward.z);
  view.pitch = view.distance != 0 ? std::asin(-forward.y / view.distance) : 0;
  view.roll = 0;
  if (view.distance != 0) D3DXVec3Normalize(&forward, &forward);
  view.forward = forward;
  const D3DXVECTOR3& up = app.up;
  view.right = D3DXVECTOR3(up.y * forward.z - up.z * forward.y, up.z * forward.x - up.x * forward.z,
                           up.x * forward.y - up.y * forward.x);
  view.pixelScale = PixelScale(app.projection, static_cast<float>(app.viewport.Width));
  D3DXMatrixMultiply(&view.viewProjection, &app.view, &app.projection);
}

bool CaptureEffectView(EffectView& view) {
  CaptureEffectFog(&view.fog);
  if (TheD3DApplication != nullptr) {
    CaptureViewportTerms(view, TheD3DApplication->viewport);
    CaptureEffectCamera(view);
  }
  view.captured = 1;
  return true;
}

void ClearEffectViewCapture() { g_effectView.captured = 0; }

float ProjectionPixelScale() { return g_effectView.pixelScale; }
