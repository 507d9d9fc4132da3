// The streams a battle unit's ailments keep up while they are on, one spawner per condition called
// every step with the condition's own clock: poison bubbles, confusion marks, paralysis sparks,
// smoke and the falling streaks of the stat downs.
#pragma once

#include <cstdint>

#include "platform/d3dx/d3dx_math.h"
#include "scene/effects/billboard_sprite.h"

// Green bubbles rising around the point, one every 0.06 s of the clock.
void SpawnPoisonBubbles(const D3DXVECTOR3& point, float size, double clock, double step);
// "B_confueffect" marks rising above the point, one every 0.4 s of the clock.
void SpawnConfusionMarks(const D3DXVECTOR3& point, float size, double clock, double step);
// Two mirrored "B_paralyseffect" sparks at the point that jump between two places and live `life`
// seconds (the status display's step, so that each pair shows for one step).
void SpawnParalysisSparks(const D3DXVECTOR3& point, float size, double life);
// Orange-brown smoke round the point, one cloud every 0.2 s of the clock.
void SpawnStatusSmoke(float size, double clock, double step, const D3DXVECTOR3& point);
// Streaks of the colour falling past the point, one every 0.15 s of the clock.
void SpawnStatDownStreaks(const D3DXVECTOR3& point, float size, uint32_t colour, double clock,
                          double step);

// The bubble's sprite sheet: four frames in two columns and rows, played once over a second and
// held on the last.
const SpriteSheet& BubbleSheet();
