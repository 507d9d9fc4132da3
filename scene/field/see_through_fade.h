// See-through subsets: a subset standing between the camera's look-at point and the eye fades to
// its minimum alpha, and back when it no longer does; drawn with the fade.
#pragma once

#include "scene/field/subset_draw.h"

// Steps the fade by 2 per second toward the minimum alpha while the ray from the look-at point (or
// `FadeRayStart`) toward the eye crosses the subset, else toward 1; the blend kind is `alpha` while
// faded; the vertex alphas follow a change. 0.
int32_t UpdateFade(CModel* model, D3DObjFrame* frame, D3DObjMeshContainer* container,
                   SSubsetDraw* record, CFieldMap* map, double step);

// A faded subset is drawn so that what it hides shows through, without sorting against itself;
// otherwise as its material says. 1.
int32_t DrawFadingMaterial(CModel* model, D3DObjFrame* frame, D3DObjMeshContainer* container,
                           SSubsetDraw* record);
