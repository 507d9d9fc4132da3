// The fire-and-forget spawners most skill effects are assembled from: growing quads and floor
// rings, the floor circle and wind ring, ring models facing the camera or lying flat, the shine
// set, the ball flash, hit bursts, the cross with after-images and spark streaks. Each makes its
// quads or model, hands them to the effect engine and returns; they then live on by themselves.
#pragma once

#include <cstdint>

#include "platform/d3dx/d3dx_math.h"

class CBBAfter;
class CBillboard;
class CEffectModel;
class CPrimitive;

// A screen-facing quad growing from nothing to `target` by x^(1/4), fading out from 0.7 of its
// life, drawn over everything.
CBillboard* SpawnGrowBillboard(const D3DXVECTOR3& position, const char* texture, float target,
                               uint32_t colour, int32_t layer, double life);
// The same on layer 3, growing by sqrt.
CBillboard* SpawnGrowBillboardSqrt(const D3DXVECTOR3& position, const char* texture, float target,
                                   uint32_t colour, double life);
// A quad lying on the ground on layer 3, growing by x^(1/4), hidden behind geometry.
CPrimitive* SpawnGrowFloorRing(const D3DXVECTOR3& position, const char* texture, float target,
                               uint32_t colour, double life);
// A world quad on layer 3 about `axis` (flat when null), growing by sqrt.
CPrimitive* SpawnGrowPrimitiveSqrt(const D3DXVECTOR3& position, const char* texture, float target,
                                   uint32_t colour, const D3DXVECTOR3* axis, double life);
// The "circle_18" floor circle from `from` to `to`; whether it was made.
bool SpawnFloorCircle(const D3DXVECTOR3& position, float from, float to, uint32_t colour,
                      int32_t layer, double life);
// The "wind_00" ring lying flat, turned at random and turning at a random rate.
CPrimitive* SpawnWindRing(const D3DXVECTOR3& position, float from, float to, uint32_t colour,
                          int32_t layer, double life);
// A ring model of 32 segments growing to `size`, its colour from `inner` to `outer` and its texture
// repeated 8 times round and `repeat` times across: facing the camera over everything, or lying
// flat and hidden behind geometry.
CEffectModel* SpawnRingModelFacing(const D3DXVECTOR3& position, float size, uint32_t inner,
                                   uint32_t outer, float repeat, double life);
CEffectModel* SpawnRingModelFlat(const D3DXVECTOR3& position, float size, uint32_t inner,
                                 uint32_t outer, float repeat, double life);
// Two shines and a ball fading toward red; whether the last texture loaded.
bool SpawnShineSet(const D3DXVECTOR3& position, float size, double life);
// A "ball_03" spark thrown from the position at `velocity`, falling by `gravity`, fading in over
// the first fifth of its life and out over the last.
CBillboard* SpawnThrownBall(const D3DXVECTOR3& position, float half, double life,
                            const D3DXVECTOR3& velocity, float gravity);
// 16 sparks thrown up and out, then a shine set; whether anything was made.
bool CreateBallFlash(const D3DXVECTOR3& position, float size);
// `count` "hit2" streaks flying backward along random directions in the screen plane.
bool SpawnHitBurst(int32_t count, const D3DXVECTOR3& position, float power, uint32_t colour,
                   float widthFactor, float lifeFactor, double delay);
// The "cross_00" quad moving to `target` with a pulsing alpha, leaving an after-image every 0.1 s.
CBBAfter* SpawnCrossAfter(uint32_t colour, const D3DXVECTOR3& position, const D3DXVECTOR3& target,
                          float size, double life);
// A "spark_ball" streak sliding outward along its own axis to pivot `pivotTarget`.
CBillboard* SpawnSparkStreak(const D3DXVECTOR3& position, float length, float width,
                             uint32_t colour, float rotation, float pivotTarget, double life);
// A "spark_ball" streak starting at pivot `pivotStart` and sliding inward.
CBillboard* SpawnSparkConverge(const D3DXVECTOR3& position, float length, float width,
                               uint32_t colour, float rotation, float pivotStart, double life);
