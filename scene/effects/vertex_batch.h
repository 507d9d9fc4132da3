// The billboard managers' shared vertex batch: its state is reset after a pass drew the effect
// table directly, so that the next pass starts a fresh batch.
#pragma once

void ResetVertexBatch();
