// The material binding of a newly prepared subset: its extension record, the blend kind, layer and
// flags it is drawn with, its drawing callbacks, the textures and vertex data its material needs,
// and what the model's preparation collects from it.
#pragma once

#include "scene/field/subset_draw.h"

// Does nothing for a record already bound or a container without materials; 0.
HRESULT BindSubsetMaterial(CModel* model, D3DObjMeshContainer* container, SSubsetDraw* record,
                           SModelLoadContext* context);

// The path of `file` beside the subset's texture, or beside the model file when the subset has
// none.
std::string SubsetSiblingPath(const D3DObjMeshContainer* container, const D3DTexture* texture,
                              const std::string& file);
