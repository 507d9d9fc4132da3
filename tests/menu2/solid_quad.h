// A quad of one colour over a rectangle: the simplest image a button or a hit area can show.
#pragma once

#include "menu2/image_quad.h"

namespace menu_test {

inline orvane::image_quad_t SolidQuad(float l, float t, float r, float b,
                                      D3DCOLOR colour = 0xFFFFFFFF) {
  return orvane::image_quad_t(orvane::solid_source_t(l, t, r, b, colour));
}

}  // namespace menu_test
