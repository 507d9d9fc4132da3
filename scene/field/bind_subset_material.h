// The material binding of a newly prepared subset: which blend kind, layer and flags it is drawn
// with, and its drawing callbacks.
#pragma once

#include "scene/field/subset_draw.h"

// For now every subset takes the default record: blend `copy`, layer 0, flags plain, caster and
// receiver, the default draw.
HRESULT BindSubsetMaterial(CModel* model, D3DObjMeshContainer* container, SSubsetDraw* record,
                           SModelLoadContext* context);
