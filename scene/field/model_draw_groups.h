// Model draw groups: every subset of every shown model that has one blend kind, shares a bit with a
// flags mask and lies on one layer, drawn model by model (plain groups) or across models sorted far
// to near (sorted groups); models whose bounding sphere is off screen are passed over.
#pragma once

#include <cstdint>
#include <vector>

#include "scene/field/model.h"

class CFieldMap;

// One subset collected for a sorted group.
struct SSortEntry {
  D3DXVECTOR3 position;  // the subset's centre in view space; z is its depth
  CModel* model;
  D3DObjFrame* frame;
  D3DObjMeshContainer* container;
  SSubsetDraw* record;
};

// The plain group: layer by layer (`kAllLayers`: 0 to the kind's highest), model by model.
void DrawBlendGroup(CFieldMap* map, uint32_t mask, int32_t kind, int32_t layer);
HRESULT DrawModelGroup(CModel* model, int32_t kind, int32_t layer, uint32_t mask, CFieldMap* map);
// Draws the selected subsets of the frame's containers, its first child's and its next sibling's.
HRESULT DrawContainerSubsets(CModel* model, D3DObjFrame* frame);
// The sorted group: per layer, every model's selected subsets drawn farthest first.
void DrawSortedBlendGroup(CFieldMap* map, uint32_t mask, int32_t kind, int32_t layer);
HRESULT CollectModelSubsets(CModel* model);
void DrawSortedList(std::vector<SSortEntry>& list);
// Whether the model's bounding sphere reaches the back buffer.
bool IsModelOnScreen(const CModel* model);
// The highest layer of the kind over all models, -1 when no subset has it.
int32_t MaxBlendLayer(int32_t kind);
// The subset's material, its texture on stage 0 and the subset drawn.
HRESULT DrawSubsetDefault(D3DObjMeshContainer* container, uint32_t subset);
