// The per-frame passes over the 2D planes: the update pass that advances each plane's callback and
// the draw pass of the planes that draw themselves.
#pragma once

#include "media/planes/d3d_plane.h"

// Calls every plane's update callback once, even when callbacks make or destroy planes meanwhile.
void D3D_UpdatePlanes(double step);
// Sets source-alpha blending and draws the automatically drawn planes in creation order.
void D3D_DrawPlanes();
