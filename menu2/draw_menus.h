// Drawing the tree once a frame, back to front: one plain pass, or, when two or more groups are on
// screen and the depth buffer has a stencil part, a stencil mask pass and a colour pass so that a
// window of a higher group hides what lies under its opaque pixels. The help balloon comes last.
#pragma once

#include <cstdint>

#include "menu2/widget_tree.h"

namespace menu2 {

void DrawMenus(CWidgets* root);

// The end of the draw frame; returns the previous draw frame as it was.
uint32_t StepMenuFrameCounter(CWidgets* root);

// The stencil layer reference of each group from the back: `count` groups under a stencil maximum.
struct StencilLayers {
  int32_t start;
  int32_t limit;
};
StencilLayers LayersFor(int32_t stencilMax, int32_t groupCount);

}  // namespace menu2
