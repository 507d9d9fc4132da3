// Chance for scripts: random integers and reals between two bounds and the weighted lottery list,
// all drawn from the program's shared generator.
#pragma once

#include <cstdint>

// a < b: a value in [a, b]; a > b: in [b, a]; equal bounds n: a value in [0, |n|), and 0 for 0.
int32_t RandomBetween(int32_t a, int32_t b);
// a != b: a + RandomFloat x (b - a) in single precision; equal bounds: RandomFloat x a.
float RandomRealBetween(double a, double b);

void ClearLottery();
void AddLottery(int32_t value, int32_t weight);
// A weighted draw over the pairs in the order added; -1 when empty or the weights sum to 0 or less.
int32_t DrawLottery();
