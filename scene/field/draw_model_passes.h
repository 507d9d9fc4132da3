// One model pass of the field: every model group in its fixed order under the current pass flags,
// with the stencil windows of `@clip` and `@poket`, the shadow casting and receiving sub-passes, and
// the draw hook called between the groups.
#pragma once

class CFieldMap;

// False when the hook asked to stop; the rest of the pass is then left undrawn.
bool DrawModelPasses(CFieldMap* map);
