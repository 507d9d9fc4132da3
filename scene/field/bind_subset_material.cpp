// The default material record of a subset.
#include "scene/field/bind_subset_material.h"

HRESULT BindSubsetMaterial(CModel*, D3DObjMeshContainer*, SSubsetDraw* record, SModelLoadContext*) {
  record->blend = MDLBLEND_COPY;
  record->layer = 0;
  record->flags = kMaterialExtendDefaultFlags;
  return S_OK;
}
