// The burst hit of codes 28 to 30: streaks across the screen through the target, flashes, ring
// models and a hit flash, with a smoke spiral in the screen plane and rings when asked; and the
// spiral itself, which other hits reuse.
#pragma once

#include <cstdint>

#include "platform/d3dx/d3dx_math.h"

// 160 puffs of size `size` along four arms turning half a turn out to `radius` in the screen
// plane, in the sense `sense` (+1 or -1), the outer ones starting later; whether all were made.
bool SpawnScreenSmokeSpiral(const D3DXVECTOR3& centre, float size, uint32_t colour, float radius,
                            float sense);
// The hit at the target of power P whose streaks run at `angle` on the screen, stretched by
// `stretch`; smoke out to `smokeRadius` when it is positive, with the fire and ring sounds and
// the rings when their flags are set; whether anything was made.
bool CreateBurstHit(const D3DXVECTOR3& target, float power, float angle, float stretch,
                    float smokeRadius, bool fire, bool ring);
