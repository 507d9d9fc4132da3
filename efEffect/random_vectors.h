// Random vectors of the skill effects over the shared generator: in a ball, in a shell, flat on
// the ground and in a flat ring. Each draws its length factor first and its angles after it; the
// direction is `RandomDirection` (core/random.h).
#pragma once

#include "platform/d3dx/d3dx_math.h"

// Length RandomFloatClosed x max along a random direction.
D3DXVECTOR3& RandomVectorInBall(D3DXVECTOR3& out, float max);
// Length b + RandomFloatClosed x (a - b) along a random direction.
D3DXVECTOR3& RandomVectorInShell(D3DXVECTOR3& out, float a, float b);
// Horizontal: length RandomFloatClosed x max at angle 2 pi RandomFloat.
D3DXVECTOR3& RandomFlatVector(D3DXVECTOR3& out, float max);
// Horizontal: length b + RandomFloatClosed x (a - b).
D3DXVECTOR3& RandomFlatVectorInRing(D3DXVECTOR3& out, float a, float b);
