// The device the benches draw on: a 1024 x 576 back buffer, with a depth and stencil buffer for
// the menus (they clip through the stencil), its scene begun; the GL device, or the null device
// where a bench times what the game does before the rasterizer. Null, with a line said, when no
// device can be made.
#pragma once

#include <epoxy/gl.h>

#include <cstdio>
#include <numbers>

#include "media/device/d3d_application.h"
#include "platform/d3d9/gl/gl_device.h"
#include "platform/d3d9/null_device.h"

inline IDirect3DDevice9* OpenBenchDeviceOf(bool null_device, bool depth_stencil) {
  ChooseNullDirect3D(null_device);
  PresentSettings = DefaultPresentSettings();
  PresentSettings.BackBufferWidth = 1024;
  PresentSettings.BackBufferHeight = 576;
  PresentSettings.BackBufferFormat = D3DFMT_X8R8G8B8;
  if (depth_stencil) {
    PresentSettings.EnableAutoDepthStencil = TRUE;
    PresentSettings.AutoDepthStencilFormat = D3DFMT_D24S8;
  }
  if (D3D_CreateApplication() != 1 || FAILED(D3DApp::SetDevice(0, D3DDEVTYPE_HAL))) {
    std::printf("no %s device\n", null_device ? "null" : "GL");
    return nullptr;
  }
  IDirect3DDevice9* device = TheD3DApplication->device;
  device->BeginScene();
  return device;
}

inline GlDevice* OpenBenchDevice(bool depth_stencil) {
  return static_cast<GlDevice*>(OpenBenchDeviceOf(false, depth_stencil));
}

// The effect benches' view: the whole back buffer, looking at the origin from 12 units in front,
// blending by source alpha onto `destination_blend`.
inline void SetFrontCamera(GlDevice* device, D3DBLEND destination_blend) {
  D3DVIEWPORT9 viewport{0, 0, 1024, 576, 0, 1};
  D3D_SetViewport(viewport);
  D3D_SetView(D3DXVECTOR3(0, 0, -12), D3DXVECTOR3(0, 0, 0), D3DXVECTOR3(0, 1, 0));
  D3D_SetProjection(std::numbers::pi_v<float> / 3, 1024.0f / 576, 1, 100);
  device->SetRenderState(D3DRS_ALPHABLENDENABLE, TRUE);
  device->SetRenderState(D3DRS_SRCBLEND, D3DBLEND_SRCALPHA);
  device->SetRenderState(D3DRS_DESTBLEND, destination_blend);
}

// Waits until the device has drawn everything sent so far, so that a timed round ends with its frame
// really drawn.
inline void FinishBenchDrawing() {
  auto* device = dynamic_cast<GlDevice*>(TheD3DApplication->device);
  if (device == nullptr) return;  // the null device, which draws nothing
  device->FlushBatch();
  glFinish();
}
