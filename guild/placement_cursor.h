// The marker drawn on the guild hall's floor: the free spot of the held item while the placement
// grid is shown, else the object the removal would take, else the object under the pointer.
#pragma once

namespace pellix {

class CGuild;

// Drawn at the guild field's third render stage, with fog off.
void DrawPlacementCursor(CGuild& scene);

}  // namespace pellix
