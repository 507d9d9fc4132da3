// The battle's link markers: the aura a marker shows every frame (a dark ground shadow, turning
// rings, a slow wide ring, a band and rising streaks, each on its own clock), and the one-shot
// fountain of light when a link fades.
#pragma once

#include "platform/d3dx/d3dx_math.h"

// The aura of size `size` for the frame that took the marker's clock to `time` by `step`; whether
// anything was made.
bool CreateRingPulse(const D3DXVECTOR3& position, float size, double time, double step);
// 60 balls and 60 streaks shooting up over 0.6 s, then "ef109" and "ef933"; whether any was made.
bool CreateBallSpray(const D3DXVECTOR3& position, float size);
