// The per-frame passes over the 2D planes: the update pass that advances each plane's callback and
// the draw pass of the planes that draw themselves.
#pragma once

// Advances every plane by the step; called once per frame before the scene begins.
void D3D_UpdatePlanes(double step);
// Draws the automatically drawn planes, inside the scene.
void D3D_DrawPlanes();
