// What the rows of the icon item pages draw beside their texts: the item's icon fitted to a
// 32-pixel box, and image-table marks placed at a row's point.
#pragma once

#include <cstdint>

#include "menu2/image_quad.h"
#include "screens/item_selector.h"
#include "services/game_database.h"

namespace orvane::usual {

// The largest edge of a row icon before its scale, in pixels.
inline constexpr float kRowIconBox = 32.0f;

// The scale that fits a picture of that size into the 32-pixel box; 0 for a picture without width
// or height, which is not drawn (the fit divides by both).
float row_icon_fit(uint32_t width, uint32_t height);

// The item's small icon, else its normal icon, from "icon\" in the pictures folder, centred on the
// point and scaled by `scale` times the fit, leaving `inset` pixels of the picture out on every side.
// Empty when neither loads or the picture is empty.
image_quad_t load_row_icon(const item_t& item, float scale, float inset = 0.0f);

// The entry's row icon, loaded on its first draw only: a picture that does not load is not asked for
// again on later frames.
image_quad_t& row_icon_of(itemdat_t& entry, float scale, float inset = 0.0f);

// Moves the quad's anchor to the point, rebuilding it only when it moved.
void place_quad(image_quad_t& quad, screen_point_t point);

// The image-table picture on first use, at the point; a missing record leaves the quad empty.
void show_mark(image_quad_t& quad, uint32_t image_id, float scale, screen_point_t point);

}  // namespace orvane::usual
