// The still picture behind the menu layer: the frame on screen when the layer opened, at half
// brightness, drawn as one quad with every device state it sets put back afterwards.
#pragma once

#include <memory>

#include "media/planes/d3d_plane.h"

struct PlaneRelease {
  void operator()(D3DPlane* plane) const { plane->Release(); }
};
using menu_background_t = std::unique_ptr<D3DPlane, PlaneRelease>;

// The back buffer stretched (point filtering) onto a texture of the screen size of the settings,
// shown by a quad modulated by 0xFF808080; none when the texture or the copy fails.
menu_background_t capture_menu_background();

// Draws the picture on the back buffer, or clears it to opaque black without one.
void draw_menu_background(D3DPlane* background);
