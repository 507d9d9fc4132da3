// The rings many skill effects open with: two "circle_11" rings growing one shortly after the
// other and a wider white "circle_04" glow, as screen-facing quads or as world quads lying flat or
// turned about an axis; and the pair of "hit1" flashes that often follows them.
#pragma once

#include <cstdint>

#include "platform/d3dx/d3dx_math.h"

struct PreludeRings {
  float ringSize;  // the two "circle_11" rings
  uint32_t ringColour;
  float glowSize;  // the "circle_04" glow
  double ringDelays[2] = {0, 0.08};
  double glowDelay = 0;
};

// As screen-facing quads; whether all three were made.
bool SpawnPreludeBillboards(const D3DXVECTOR3& point, const PreludeRings& rings);
// As world quads about `axis`, lying flat when it is null; whether all three were made.
bool SpawnPreludePrimitives(const D3DXVECTOR3& point, const PreludeRings& rings,
                            const D3DXVECTOR3* axis);
// Two "hit1" flashes growing to `size` over 0.2 s, the first `delay` seconds late and the second
// 0.05 s after it; whether both were made.
bool SpawnHitFlashPair(const D3DXVECTOR3& point, float size, uint32_t colour, double delay);
