/*
 * Builds quads over a solid colour from a rectangle, or from a position and size: (10, 20) with
 * size (30, 40) becomes the rectangle 10, 20, 40, 60.
 */
#include "menu2/menu_solid_image.h"

namespace menu2 {

orvane::image_quad_t make_solid_image(MenuPoint position, MenuPoint size, D3DCOLOR colour) {
  return make_solid_image_rect({position.x, position.y, position.x + size.x, position.y + size.y},
                               colour);
}

orvane::image_quad_t make_solid_image_rect(const CellRect& rect, D3DCOLOR colour) {
  return orvane::image_quad_t(
      orvane::solid_source_t(rect.left, rect.top, rect.right, rect.bottom, colour));
}

}  // namespace menu2
