// The one random generator of the program (xorshift128), shared by battle, effects, scenario and
// title code, with its integer and floating-point forms.
#pragma once

#include <cstdint>

#include "platform/d3dx/d3dx_math.h"

struct RandomState {
  uint32_t x, y, z, w;
};

// The shared state; it holds the classic default words until SeedRandom runs.
RandomState& GetRandomState();

// Seeds the shared state from the system time; start-up calls it once.
RandomState& SeedRandom();
// The seed of a given file time and seeding counter (1..32 wraps to 0..31); no word is ever 0.
RandomState SeedStateFrom(uint64_t fileTime, uint32_t counter);

uint32_t NextRandom();         // one step; the new w
float RandomFloat();           // [0, 1)
float RandomFloatClosed();     // [0, 1]
double RandomDouble52();       // an integer in [0, 2^52)
double RandomDouble53();       // an integer in [0, 2^53)
int32_t RandomInt(int32_t n);  // [0, n) for positive n; 0 for 0
int32_t random_uint31();       // [0, 2^31): one step shifted right by one

// A fraction in [0, 1): `RandomDouble52` times 2^-52.
double RandomDouble01();
// A unit vector from two random angles a, b in [0, 2 pi), drawn in that order: (cos b cos a,
// sin a, sin b cos a); written into `out`, which is returned.
D3DXVECTOR3& RandomDirection(D3DXVECTOR3& out);
