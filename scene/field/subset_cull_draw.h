// The last step of every field material's draw: the subset drawn with its z test and cull rules.
#pragma once

#include "scene/field/subset_draw.h"

// Draws the subset once, or twice with the two cull modes (swapped in the reflection pass, whose
// mirrored camera turns the faces round), or depth first for `copya`; the z test and cull mode the
// subset overrides are put back afterwards.
void DrawSubsetWithCull(bool reflectionPass, SSubsetDraw* record, D3DObjMeshContainer* container);
