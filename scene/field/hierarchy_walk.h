// A walk over a model's frames, mesh containers and subset records with one callback, which may end
// the walk or pass over a frame's containers or a container's records.
#pragma once

#include <cstdint>

#include "scene/field/subset_draw.h"

// Called with the frame alone (container and record null), with each container (record null), and
// with each record. 0 ends the whole walk; a negative result at a frame passes over its containers,
// at a container over its records.
using HierarchyCallback = int32_t (*)(void* owner, D3DObjFrame* frame,
                                      D3DObjMeshContainer* container, SSubsetDraw* record,
                                      void* context);

// The frame, then its first child's subtree, then its next sibling's; 0 when a callback ended it,
// else the absolute value of the last callback's result.
int32_t WalkHierarchy(void* owner, D3DObjFrame* frame, HierarchyCallback callback, void* context);
