// The marker drawn on the guild hall's floor: the free spot of the held item while the placement
// grid is shown, else the object the removal would take, else the object under the pointer.
#pragma once

#include <optional>

#include "platform/d3dx/d3dx_math.h"

namespace pellix {

class CGuild;

// Where the cursor goes: the centre of its quad and the footprint it covers, in cells.
struct PlacementMark {
  D3DXVECTOR3 centre;
  float cols;
  float rows;
};

// The mark the cursor draws now; none when nothing is to be marked.
std::optional<PlacementMark> PlacementCursorMark(const CGuild& scene);

// Drawn at the guild field's third render stage, with fog off.
void DrawPlacementCursor(CGuild& scene);

}  // namespace pellix
