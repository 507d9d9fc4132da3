// The two vertex layouts billboards build and the projection of a world point with the captured
// effect view into screen pixels, with the fog factor in the specular alpha.
#pragma once

#include <cstdint>

#include "platform/d3dx/d3dx_math.h"

struct ScreenVertex {  // FVF 0x1C4
  float x, y, z, rhw;
  uint32_t diffuse, specular;
  float u, v;
};
static_assert(sizeof(ScreenVertex) == 32);

struct WorldVertex {  // FVF 0x1C2
  float x, y, z;
  uint32_t diffuse, specular;
  float u, v;
};
static_assert(sizeof(WorldVertex) == 28);

// A world point projected through the captured view: screen pixels, depth, 1 / w, and the fog
// specular.
struct ProjectedPoint {
  float x, y, z, rhw;
  uint32_t specular;
};

// False when the point lies behind the camera (clip z below 0, or no positive w).
bool ProjectEffectPoint(const D3DXVECTOR3& world, ProjectedPoint* out);

// The rotation that turns the local up axis onto `axis`; none when they are parallel.
D3DXMATRIX TurnUpOnto(const D3DXVECTOR3& axis);

// How a world quad or triangle is placed: rotated by `angle` about the axis, or with `align`, the
// local up axis turned onto the axis after a spin about up; then moved to the position.
D3DXMATRIX PlacementMatrix(const float* position, float angle, const float* axis, bool align);
