// The five parts the common hit effects are composed of: the hit flash and ball streaks (bursts
// of streaks shooting backward along random directions), the slash flash, the ball fountain and
// the circle rings. Each spawns billboards and answers whether it made any.
#pragma once

#include <cstdint>

#include "platform/d3dx/d3dx_math.h"

// 12 "hit2" streaks of width factor `width`, length factor `length`, life factor `life`, each
// starting up to 0.05 x life + delay seconds late.
bool CreateHitFlash(const D3DXVECTOR3& position, float width, float length, uint32_t colour,
                    float life, double delay);
// `count` "ball_03" streaks, half as wide and 1.7 times as long as the hit flash's.
bool SpawnBallStreaks(int32_t count, const D3DXVECTOR3& position, float width, float length,
                      uint32_t colour, float life, double delay);
// A slash of size `size` turned by `angle`, stretched by `stretch`, with two side streaks when
// asked, starting `delay` seconds late.
bool SpawnSlashFlash(const D3DXVECTOR3& position, float size, float angle, uint32_t colour1,
                     uint32_t colour2, float stretch, bool sideStreaks, double delay);
// 16 balls thrown up by a power clamped to 1.5..4.5, falling back faster the stronger the hit.
bool CreateBallBillboard(const D3DXVECTOR3& position, float power);
// Two shine sets scaled by `shineScale`, then `count` "circle_11" and `count` "circle_30" rings.
bool CreateCircleRings(const D3DXVECTOR3& position, float size, uint32_t colour, int32_t count,
                       float shineScale);
