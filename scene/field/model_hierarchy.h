// The order in which the renderer visits a model's mesh containers: a frame's containers, then its
// first child's subtree, then its next sibling's subtree.
#pragma once

#include "media/mesh/d3d_object_frame.h"
#include "media/mesh/d3d_object_mesh_container.h"

// Calls visit(frame, container) for each container in that order; a negative result stops the
// walk and is returned.
template <typename Visit>
HRESULT VisitModelContainers(D3DObjFrame* frame, Visit&& visit) {
  for (; frame != nullptr; frame = frame->Sibling()) {
    for (auto* c = static_cast<D3DObjMeshContainer*>(frame->pMeshContainer); c != nullptr;
         c = static_cast<D3DObjMeshContainer*>(c->pNextMeshContainer)) {
      const HRESULT hr = visit(frame, c);
      if (hr < 0) return hr;
    }
    const HRESULT hr = VisitModelContainers(frame->FirstChild(), visit);
    if (hr < 0) return hr;
  }
  return S_OK;
}

// A container made ready to draw: its frame's world transform set and its skin brought up to date.
inline HRESULT SetUpContainerForDrawing(D3DObjFrame* frame, D3DObjMeshContainer* container) {
  const HRESULT hr = D3DObjMeshContainer::SetWorldTransform(container, frame);
  if (hr < 0) return hr;
  return D3DObjMeshContainer::UpdateSkin(container);
}

// The world transform a container is drawn with: identity when skinned (its vertices are in world
// space already), else its frame's combined matrix.
inline D3DXMATRIX ContainerWorld(const D3DObjFrame* frame, const D3DObjMeshContainer* container) {
  if (container->IsSkinned() || frame == nullptr) {
    D3DXMATRIX identity;
    D3DXMatrixIdentity(&identity);
    return identity;
  }
  return frame->combined;
}
