// A coloured rectangle of the back buffer drawn with pre-transformed vertices in the default blend,
// untextured, over whatever the mode drew.
#pragma once

#include <array>
#include <cstdint>

#include "platform/d3d9/d3d9_types.h"

namespace orvane::system {

struct screen_vertex_t {
  float x = 0, y = 0, z = 0, rhw = 1;
  D3DCOLOR colour = 0;
};
static_assert(sizeof(screen_vertex_t) == 20);

using screen_quad_t = std::array<screen_vertex_t, 4>;

// Corners clockwise from the top left, at depth 0.
screen_quad_t screen_quad(float left, float top, float right, float bottom, D3DCOLOR colour);
// The 1024 x 576 canvas where it lands in the back buffer (`LetterboxRect`), at any screen size.
screen_quad_t canvas_quad(D3DCOLOR colour);
// A two-triangle fan; every state it changes comes back. Nothing without a device.
void draw_screen_quad(const screen_quad_t& quad);

}  // namespace orvane::system
