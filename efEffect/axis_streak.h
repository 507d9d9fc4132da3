// A streak of light flying from one point to another, drawn as a world quad whose long side lies
// along its flight and turns toward the camera about it: the sparks of the combo and the streaks
// of the ring pulse and the ball spray.
#pragma once

#include "efEffect/billboard_builder.h"

// The quad as `look` describes it (size, colour, texture, layer, life, fade), placed at `from` and
// moved to `to` through the curve; null when no manager could take it.
CPrimitive* SpawnAxisStreak(BillboardBuilder look, const D3DXVECTOR3& from, const D3DXVECTOR3& to,
                            TweenCurveFn curve);
