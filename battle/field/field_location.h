// A field location as stage records give it, turned into a world point on a field.
#pragma once

#include <cstdint>

#include "platform/d3dx/d3dx_math.h"

namespace orvane::field {

class field_t;

// kind 1: (a, b, c) is the point; kind 2: a and b are grid coordinates, c the height; kind 3: a and
// b hold grid cell integers (their bits), c the height.
struct field_location_t {
  int32_t kind = 0;
  float a = 0, b = 0, c = 0;
};

// Any other kind gives a point of quiet NaNs.
D3DXVECTOR3 to_world(const field_t& field, const field_location_t& location);

}  // namespace orvane::field
