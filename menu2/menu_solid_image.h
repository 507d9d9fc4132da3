// Solid rectangles for the screens beside their menus: a quad over a new solid-colour source.
#pragma once

#include "menu2/image_quad.h"
#include "menu2/menu2.h"

namespace menu2 {

// Offsets 0, alpha 1, scale 1, no turn, no texture, marked for rebuild.
orvane::image_quad_t make_solid_image(MenuPoint position, MenuPoint size, D3DCOLOR colour);
orvane::image_quad_t make_solid_image_rect(const CellRect& rect, D3DCOLOR colour);

}  // namespace menu2
