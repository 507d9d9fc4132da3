// The cure effect a healing cell event shows where the player stands.
#pragma once

#include "platform/d3dx/d3dx_math.h"

namespace orvane::battle {

// Shows nothing until the skill effects bring their creators.
void create_cure(const D3DXVECTOR3& point, float size);

}  // namespace orvane::battle
