// The small numeric utilities the unit code shares: facings as angles, differences on a circle,
// points on a circle, the orbit, yaw-pitch-roll and mirror matrices, and a random turn.
#pragma once

#include <cstdint>

#include "platform/d3dx/d3dx_math.h"

namespace orvane::battle {

// Direction d in 0..7 faces pi/2 - d x pi/4; any other d gives NaN.
float direction_angle(int32_t direction);
// The signed shortest difference b - a on the circle [low, high), within [-half, half) of it.
float wrap_difference(float low, float high, float a, float b);
// (cos(angle) x radius, radius x sin(angle)).
D3DXVECTOR2 polar_point(float angle, float radius);
// Translation (0, 0, -distance) (none at distance 0), then rotation about x by pitch, then about y
// by yaw; the offset is the origin carried by it, the eye of an orbit camera.
D3DXMATRIX orbit_matrix(float distance, float yaw, float pitch);
D3DXVECTOR3 orbit_offset(float distance, float yaw, float pitch);
// The identity when all three angles are 0, else the yaw-pitch-roll rotation.
D3DXMATRIX rotation_from_angles(float yaw, float pitch, float roll);
// The matrix with its first element negated.
D3DXMATRIX mirror_matrix(const D3DXMATRIX& matrix);
// A turn of 2 to 6 eighths from the direction: (direction + 2 + random mod 5) mod 8.
int32_t random_turn(int32_t direction);

}  // namespace orvane::battle
