// Where the battle's action effects are placed and turned: the facing of a source toward its
// target, and a point a few cells from the source along the way.
#pragma once

#include "platform/d3dx/d3dx_math.h"

namespace orvane::battle {

// The yaw that turns an effect from the source toward the target.
float effect_angle(const D3DXVECTOR3& target, const D3DXVECTOR3& source);
// The source moved toward the target by 2.5 d (not below 0); the source itself when both coincide.
D3DXVECTOR3 place_along(const D3DXVECTOR3& target, const D3DXVECTOR3& source, float d);

}  // namespace orvane::battle
