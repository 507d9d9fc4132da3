// Message text layout (Part 5.121). Interim: no render target is made yet.
#include "scenario/message_layout.h"

bool EnsureMessageTarget() { return false; }

D3DTexture* MessageRenderTarget() { return nullptr; }

std::array<D3DPlane*, 3> MessageTextPlanes() { return {}; }
