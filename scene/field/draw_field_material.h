// The draw of a subset through its field material: the pass's skip rules, fog and light switches,
// animated texture, light-facing normals, depth bias, scrolled coordinates, camera-facing turn,
// the shadow sub-passes, the material effect's techniques and the fixed-function stages.
#pragma once

#include "scene/field/subset_draw.h"

// Draws the subset as its material says; 1 (drawn, or skipped in this pass).
int32_t DrawFieldMaterial(CModel* model, D3DObjFrame* frame, D3DObjMeshContainer* container,
                          SSubsetDraw* record);
// Draws the subset and nothing else; 1.
int32_t DrawSubsetPlain(CModel* model, D3DObjFrame* frame, D3DObjMeshContainer* container,
                        SSubsetDraw* record);

// The texture transform of scroll stage 0, 1 or 2 at time t: the scroll speeds times t (or, with a
// period, times the cosine of the period's phase), in whole turns dropped; stages 1 and 2 scaled and
// turned as well.
D3DXMATRIX ScrollTextureTransform(const SCommonMaterialExtend& material, uint32_t stage, double t);

// The frame of the texture animation at time t: frame 0 when the period is not above 0.
size_t AnimationFrameAt(size_t frames, double t, float period);
