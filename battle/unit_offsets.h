// `orvane::battle::unit_offsets_t`: a unit's drawn position, its world position moved by short timed
// offsets (a lunge during an attack, a shake, a hop), each rising to its target, holding it and
// returning to nothing.
#pragma once

#include <cstdint>
#include <map>

#include "platform/d3dx/d3dx_math.h"

namespace orvane::battle {

struct unit_offsets_t {
  struct offset_t {
    D3DXVECTOR3 current{0, 0, 0};
    D3DXVECTOR3 target{0, 0, 0};
    double elapsed = 0.0;
    double rise = 0.0;
    double hold = 0.0;
    double back = 0.0;  // the time of the return
  };

  // A new offset after every one there is, starting from nothing.
  void add(double rise, double hold, double back, const D3DXVECTOR3& target);
  // The centre of the current offsets: their midpoint, or the centre of their bounding sphere when
  // there are more than two; kept until an offset moves.
  const D3DXVECTOR3& centre();
  // The world position, moved by the centre while there are offsets.
  D3DXVECTOR3 point();
  // Moves every offset along its course by the step on the unit's clock.
  void advance(double step);

  std::map<int32_t, offset_t> entries;  // by increasing id
  D3DXVECTOR3 position{0, 0, 0};        // the unit's world position
  D3DXVECTOR3 cached_centre{0, 0, 0};
  bool changed = false;  // an offset moved since the centre was kept
};

}  // namespace orvane::battle
