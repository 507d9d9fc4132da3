// The shared vertex batch; no billboard fills it yet.
#include "scene/effects/vertex_batch.h"

void ResetVertexBatch() {}
