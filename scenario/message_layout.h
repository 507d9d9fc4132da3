// Message text layout (Part 5.121): the render target "MSG" and the three text planes, as the
// scenario process reaches them.
#pragma once

#include <array>

class D3DPlane;
class D3DTexture;

// The text planes in draw order.
enum MessagePlaneRole : int { kMsgShadowPlane = 0, kMsgMaskPlane = 1, kMsgWordPlane = 2 };

// Makes sure the window layout, the render target and the planes exist and makes the target
// current; false when the texture or a plane cannot be made.
bool EnsureMessageTarget();
// The render target "MSG"; null until made and after `ReleaseScenarioPictures`.
D3DTexture* MessageRenderTarget();
// "MSG SHADOW", "MSG MASK", "MSG WORD"; null while missing.
std::array<D3DPlane*, 3> MessageTextPlanes();
