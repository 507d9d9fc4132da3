// Walks of a frame tree (find, destroy, register the named matrices) and the view of a file's data
// object that user-data readers get. Siblings are walked in loops, children by recursion: a file's
// nesting is bounded by the reader, its number of siblings is not.
#include "platform/d3dx/d3dx_hierarchy.h"

#include <cstring>

// Gives user-data readers a view of one parsed data object, and walks frame trees to free them,
// search them or register and count their named matrices. The view copies out the type and name,
// but Lock returns a pointer to the object's own bytes. In the walks a null frame is an empty
// tree, which is what ends the recursion at a frame without children.
HRESULT ID3DXFileData::GetType(GUID* type) const {
  if (!type) return E_POINTER;
  *type = object_.TypeId();
  return S_OK;
}

HRESULT ID3DXFileData::GetName(char* name, size_t* size) const {
  if (!size) return E_POINTER;
  const size_t needed = object_.name.size() + 1;
  if (!name) {
    *size = needed;
    return S_OK;
  }
  // A buffer too small leaves both name and *size untouched. The zero byte counts, so "box" needs
  // 4.
  if (*size < needed) return E_INVALIDARG;
  std::memcpy(name, object_.name.c_str(), needed);
  *size = needed;
  return S_OK;
}

HRESULT ID3DXFileData::Lock(size_t* size, const void** data) const {
  if (!size || !data) return E_POINTER;
  *size = object_.data.size();
  *data = object_.data.data();
  return S_OK;
}

HRESULT ID3DXFileData::GetChildren(size_t* count) const {
  if (!count) return E_POINTER;
  *count = object_.children.size();
  return S_OK;
}

HRESULT D3DXFrameDestroy(D3DXFRAME* frameRoot, ID3DXAllocateHierarchy* allocator) {
  if (!allocator) return D3DERR_INVALIDCALL;
  HRESULT result = D3D_OK;
  for (D3DXFRAME* frame = frameRoot; frame;) {
    // Read before DestroyFrame, after which the frame must not be touched; the container loop
    // saves its next pointer for the same reason.
    D3DXFRAME* const sibling = frame->pFrameSibling;
    if (frame->pFrameFirstChild) {
      const HRESULT hr = D3DXFrameDestroy(frame->pFrameFirstChild, allocator);
      // A failure doesn't stop the walk, so the rest is still given back; the last failure is the
      // one returned.
      if (FAILED(hr)) result = hr;
    }
    for (D3DXMESHCONTAINER* c = frame->pMeshContainer; c;) {
      D3DXMESHCONTAINER* const next = c->pNextMeshContainer;
      const HRESULT hr = allocator->DestroyMeshContainer(c);
      if (FAILED(hr)) result = hr;
      c = next;
    }
    const HRESULT hr = allocator->DestroyFrame(frame);
    if (FAILED(hr)) result = hr;
    frame = sibling;
  }
  return result;
}

D3DXFRAME* D3DXFrameFind(const D3DXFRAME* frameRoot, const char* name) {
  for (const D3DXFRAME* frame = frameRoot; frame; frame = frame->pFrameSibling) {
    if (frame->Name && name && std::strcmp(frame->Name, name) == 0)
      return const_cast<D3DXFRAME*>(frame);
    // A null name finds the first frame that has no name.
    if (!frame->Name && !name) return const_cast<D3DXFRAME*>(frame);
    if (D3DXFRAME* found = D3DXFrameFind(frame->pFrameFirstChild, name)) return found;
  }
  return nullptr;
}

HRESULT D3DXFrameRegisterNamedMatrices(D3DXFRAME* frameRoot, ID3DXAnimationController* controller) {
  if (!controller) return D3DERR_INVALIDCALL;
  for (D3DXFRAME* frame = frameRoot; frame; frame = frame->pFrameSibling) {
    if (frame->Name && frame->Name[0]) {
      // An empty name counts as no name. The first failure ends the walk, and outputs registered
      // before it are not withdrawn.
      const HRESULT hr = controller->RegisterAnimationOutput(
          frame->Name, &frame->TransformationMatrix, nullptr, nullptr, nullptr);
      if (FAILED(hr)) return hr;
    }
    const HRESULT hr = D3DXFrameRegisterNamedMatrices(frame->pFrameFirstChild, controller);
    if (FAILED(hr)) return hr;
  }
  return D3D_OK;
}

// Uses the same test for a name as D3DXFrameRegisterNamedMatrices, so it equals the number of
// outputs a complete walk registers. Frames sharing a name count separately.
uint32_t D3DXFrameNumNamedMatrices(const D3DXFRAME* frameRoot) {
  uint32_t n = 0;
  for (const D3DXFRAME* frame = frameRoot; frame; frame = frame->pFrameSibling)
    n += (frame->Name && frame->Name[0] ? 1 : 0) +
         D3DXFrameNumNamedMatrices(frame->pFrameFirstChild);
  return n;
}
