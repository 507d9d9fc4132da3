// The coloured hit spark of codes 50 to 53: a cross, two crossed shines, a glow and a late ring,
// all swelling quickly and shrinking away, with its sound.
#pragma once

#include <cstdint>

#include "platform/d3dx/d3dx_math.h"

// The colours of codes 50 to 53: white, red, green and blue.
inline constexpr uint32_t kHitSparkColours[4] = {0xC8FFFFFF, 0xFAFF4040, 0xFA40FF40, 0xFA4040FF};

// The spark of size `size` in `colour` at the point, then "se906"; whether any part was made.
bool CreateHitSpark(const D3DXVECTOR3& position, float size, uint32_t colour);
