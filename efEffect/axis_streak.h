// A streak of light flying from one point to another, drawn as a world quad whose long side lies
// along its flight and turns toward the camera about it: the sparks of the combo and the streaks
// of the ring pulse and the ball spray.
#pragma once

#include "efEffect/billboard_builder.h"

// The quad as `look` describes it (size, colour, texture, layer, life, fade), placed at `from` and
// moved to `to` through the curve; null when no manager could take it.
CPrimitive* SpawnAxisStreak(BillboardBuilder look, const D3DXVECTOR3& from, const D3DXVECTOR3& to,
                            TweenCurveFn curve);

// How a streak falls past a point from a random side; every length is a multiple of the size.
struct falling_streak_t {
  float spread_min, spread_span;  // distance from the point's vertical, at the top
  float top, bottom;              // start above and end below the point, each plus up to 0.5
  float overshoot;                // the flight goes on past its end by this share of its way
  float fade_in, fade_out;
};

// One falling streak of the colour, drawn in the ball picture on the first layer for 0.8 s.
CPrimitive* SpawnFallingStreak(const falling_streak_t& shape, const D3DXVECTOR3& point, float size,
                               uint32_t colour);
