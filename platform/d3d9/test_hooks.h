// Test hooks of the device: the depth-stencil format it reports (or no depth-stencil surface at
// all), whether it offers the scissor test and whether it takes vertex fog, so that code for other
// hardware runs here too.
#pragma once

#include <functional>

#include "platform/d3d9/d3d9_types.h"

// D3DFMT_UNKNOWN: the surface's own format. With `present` false the device gives no depth-stencil
// surface (D3DERR_NOTFOUND).
void SetDepthStencilReportForTest(bool present, D3DFORMAT format);
bool DepthStencilPresentForTest();
D3DFORMAT DepthStencilFormatForTest();

// Off: the capabilities lack D3DPRASTERCAPS_SCISSORTEST.
void SetScissorCapForTest(bool offered);
bool ScissorCapForTest();

// Off: the capabilities lack D3DPMISCCAPS_BLENDOP (blend operations other than add).
void SetBlendOpCapForTest(bool offered);
bool BlendOpCapForTest();

// On: setting D3DRS_FOGVERTEXMODE to anything but D3DFOG_NONE fails with D3DERR_INVALIDCALL and
// keeps the mode it had, as on hardware without vertex fog.
void SetVertexFogRefusedForTest(bool refused);
bool VertexFogRefusedForTest();

// Called on the main thread after each present that reached a window, with the device's context
// current again, so that a test reads what the window shows at that moment; empty for none.
void SetWindowPresentedHookForTest(std::function<void()> hook);
void RunWindowPresentedHookForTest();
