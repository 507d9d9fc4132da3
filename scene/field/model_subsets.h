// The subset records of a model's mesh containers: made by the first model that prepares a
// container, shared by later ones, freed with the last; and the per-kind layer table they give.
#pragma once

#include "scene/field/model.h"

// Counts the model as a user of every container below the frame; the first user reads the
// attribute table, makes the records and binds each subset's material.
HRESULT PrepareModelSubsets(CModel* model, D3DObject* object, D3DObjFrame* frame,
                            MaterialBindCallback bind, SModelLoadContext* context);
// Counts one user less of every container; the last frees the records.
void ReleaseSubsetRecords(D3DObject* object);
// The object's table: the highest layer each blend kind of its subsets uses.
void UpdateModelBlendLayers(D3DObject* object);
