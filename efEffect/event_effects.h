// The effects of game events rather than skills: sparkles and music notes over the guild hall's
// fixtures, the ring trail over a marked spot of the battle, an item icon thrown along a hop or
// popped up over a spot (one pop-up at a time), a splash, a success fountain and a failure puff.
// Each spawns quads, ring models and smoke or explosion tasks and returns; the continuous ones are
// called every frame with their owner's clock after the frame and the frame's step.
#pragma once

#include <cstdint>

#include "platform/d3dx/d3dx_math.h"

class CBillboard;
class CEffectModel;
class D3DTexture;

// x / 0.01 below 0.01, else 1: a pop within the first hundredth of the life.
float CurvePop(double x);

// Items of a continuous emitter of `rate` a second called at `time` with `step`:
// trunc(rate x time) - trunc(rate x (time - step)); none for numbers that are not finite.
int32_t RateEmissions(double rate, double time, double step);

// Four twinkling "cross_00" sparkles a second rising from the ground within `size` of the point;
// how many were made.
int32_t CreateSparkleBurst(const D3DXVECTOR3& position, float size, uint32_t colour, double time,
                           double step);
// A shadow ring every 0.2 s, a turning ring every 0.1 s and a growing ring every 0.6 s, with green
// sparkles; false for numbers that are not finite.
bool CreateRingTrail(const D3DXVECTOR3& position, float size, double time, double step);
// Two notes a second bobbing up around the point; how many were made.
int32_t EmitMusicNotes(const D3DXVECTOR3& position, float size, double time, double step);

// The icon (untextured without one) hops from the point to the target, swelling to `size` and back.
CBillboard* SpawnItemThrow(const D3DXVECTOR3& position, D3DTexture* texture,
                           const D3DXVECTOR3& target, float size, double life);
// The icon pops up `height` above the point and stays there, with a fading echo after 0.6 s; it
// replaces the previous pop-up. The pop-up, null when not made.
CBillboard* SpawnItemPop(const D3DXVECTOR3& position, D3DTexture* texture, float height,
                         float size);
// The pop-up goes, when one is still shown.
void ReleaseItemPop();

// A flat ring model widening to `size` while its height rises to `height` and falls back.
CEffectModel* SpawnArcRing(const D3DXVECTOR3& position, uint32_t colour, float height, float size,
                           float innerRadius, int32_t layer, double life);
// Rings, water drops and wind rings of scale `scale`; false for numbers that are not finite.
bool CreateSplash(const D3DXVECTOR3& position, float scale);

// A "par01" spark of sheet cell `kind` (0 to 3; any other shows cell 0) thrown up and out at
// `speed` and falling, starting after `delay`.
CBillboard* SpawnParSpark(const D3DXVECTOR3& position, float speed, float size, uint32_t colour,
                          int32_t kind, double life, double delay);
// Three groups of sparks thrown up like a fountain, starting after `delay`.
void SpawnSuccessFountain(const D3DXVECTOR3& position, double delay);
bool CreateSucceed(const D3DXVECTOR3& position);
bool CreateFailed(const D3DXVECTOR3& position);
