// `D3DObject::Duplicate`: an animated model's own copy, with cloned frames, containers and
// controller, sharing textures and event records with its source.
#include "media/mesh/d3d_object.h"

#include <new>

#include "media/device/d3d_texture.h"
#include "platform/d3dx/d3dx_skin.h"

namespace {

// A container's `Destroy` releases each entry of its texture vectors once, so a vector of copied
// pointers needs a reference of its own for each entry. A texture listed twice gains two. Null
// entries, which `SetMaterialCount` creates, are passed over.
void ShareTextures(std::vector<D3DTexture*>& textures) {
  for (D3DTexture* texture : textures)
    if (texture != nullptr) texture->AddRef();
}

// The steps that report failure through an HRESULT come first, while the new container holds only
// its own clones, so `Release` can undo them without touching shared textures. `boneMatrices` and
// `skinnedWith` stay empty: the first must point into the new frames, and the second being empty
// makes the first `UpdateSkin` do its work.
HRESULT CloneContainer(const D3DObjMeshContainer* source, D3DObjMeshContainer** out) {
  *out = nullptr;
  auto* c = new (std::nothrow) D3DObjMeshContainer;
  if (c == nullptr) return E_OUTOFMEMORY;
  HRESULT hr = c->SetName(source->Name);
  c->sourcePath = source->sourcePath;
  // The drawn mesh is required: `CloneMeshAsIs` answers a null mesh with E_FAIL, which ends the
  // whole duplicate. The rest mesh and the skin are optional.
  if (SUCCEEDED(hr)) hr = CloneMeshAsIs(source->MeshData.pMesh, &c->MeshData.pMesh);
  c->MeshData.Type = source->MeshData.Type;
  if (SUCCEEDED(hr) && source->restMesh != nullptr)
    hr = CloneMeshAsIs(source->restMesh, &c->restMesh);
  if (SUCCEEDED(hr) && source->pSkinInfo != nullptr) hr = source->pSkinInfo->Clone(&c->pSkinInfo);
  if (FAILED(hr)) {
    c->Release();
    return hr;
  }
  c->SetMaterialCount(source->NumMaterials);
  c->materials = source->materials;
  // Aimed again after the assignment, since copying the vector may move its storage.
  c->pMaterials = c->materials.empty() ? nullptr : c->materials.data();
  c->materialNames = source->materialNames;
  c->textures = source->textures;
  ShareTextures(c->textures);
  c->secondTextures = source->secondTextures;
  ShareTextures(c->secondTextures);
  c->normalMaps = source->normalMaps;
  ShareTextures(c->normalMaps);
  c->textureFlags = source->textureFlags;
  c->adjacency = source->adjacency;
  c->pAdjacency = c->adjacency.empty() ? nullptr : c->adjacency.data();
  // The cloned vertices already carry the scaled alpha, so the scale and the unscaled colours
  // travel with them. Without `baseColours`, the next `SetAlpha` with a new value would take
  // scaled colours as its base and scale them twice.
  c->alpha = source->alpha;
  c->baseColours = source->baseColours;
  c->ReadAttributeTable();
  *out = c;
  return S_OK;
}

// The frame, its container chain, and its sibling and child subtrees. Whatever was made is linked
// into the new tree at once, so that one destroy of the tree gives it all back.
HRESULT CloneFrame(const D3DObjFrame* source, D3DXFRAME** out) {
  *out = nullptr;
  // Siblings are handled by the loop and children by recursion, so stack use grows with the depth
  // of the tree and not with the length of a sibling chain.
  for (; source != nullptr; source = source->Sibling()) {
    auto* frame = new (std::nothrow) D3DObjFrame(source->Name);
    if (frame == nullptr) return E_OUTOFMEMORY;
    *out = frame;
    frame->TransformationMatrix = source->TransformationMatrix;
    frame->combined = source->combined;
    D3DXMESHCONTAINER** slot = &frame->pMeshContainer;
    for (auto* c = static_cast<const D3DObjMeshContainer*>(source->pMeshContainer); c != nullptr;
         c = static_cast<const D3DObjMeshContainer*>(c->pNextMeshContainer)) {
      D3DObjMeshContainer* clone = nullptr;
      const HRESULT hr = CloneContainer(c, &clone);
      if (FAILED(hr)) return hr;
      *slot = clone;
      slot = &clone->pNextMeshContainer;
    }
    const HRESULT hr = CloneFrame(source->FirstChild(), &frame->pFrameFirstChild);
    if (FAILED(hr)) return hr;
    // The next pass links its frame here. The constructor left this pointer null, so the tree is
    // properly ended even when that pass fails.
    out = &frame->pFrameSibling;
  }
  return S_OK;
}

HRESULT CloneController(const D3DObject* source, D3DObject* copy) {
  ID3DXAnimationController* from = source->controller;
  HRESULT hr = from->CloneAnimationController(
      from->GetMaxNumAnimationOutputs(), from->GetMaxNumAnimationSets(), from->GetMaxNumTracks(),
      from->GetMaxNumEvents(), &copy->controller);
  if (FAILED(hr)) return hr;
  // Binds the clone's outputs by frame name to the copy's own transformation matrices, so that
  // advancing this controller moves the copy's frames. The new tree must therefore be complete,
  // with its names, before this call.
  hr = D3DXFrameRegisterNamedMatrices(copy->rootFrame, copy->controller);
  for (uint32_t track = 0; track < copy->controller->GetMaxNumTracks(); ++track)
    copy->controller->SetTrackEnable(track, FALSE);
  copy->running[0] = copy->running[1] = 0;
  return hr;
}

}  // namespace

D3DObject* D3DObject::Duplicate(const D3DObject* source) {
  if (source == nullptr) return nullptr;
  auto* copy = new (std::nothrow) D3DObject;
  if (copy == nullptr) {
    LogMeshFailure("D3DObject::Duplicate", E_OUTOFMEMORY);
    return nullptr;
  }
  copy->flags = source->flags;
  copy->name = source->name;
  copy->path = source->path;
  D3DXFRAME* root = nullptr;
  HRESULT hr = CloneFrame(source->rootFrame, &root);
  // Stored before the result is checked, so that a partly built tree already belongs to the copy
  // when the failure path releases it.
  copy->rootFrame = static_cast<D3DObjFrame*>(root);
  // Bone matrices are pointers to the combined matrices of frames, so they can be set up only once
  // the copy has its whole tree.
  if (SUCCEEDED(hr)) hr = copy->SetUpBoneMatrices();
  if (SUCCEEDED(hr) && source->controller != nullptr) hr = CloneController(source, copy);
  if (FAILED(hr)) {
    LogMeshFailure("D3DObject::Duplicate", hr);
    copy->Release();
    return nullptr;
  }
  copy->time = source->time;
  copy->currentTrack = source->currentTrack;
  copy->setCount = source->setCount;
  copy->setNames = source->setNames;
  // Records are shared, not copied: the cloned controller shares the source's animation sets, whose
  // callback keys point into these records, so they must live as long as either object.
  if (source->eventTable)
    copy->eventTable = std::make_unique<AnimationEventTable>(*source->eventTable);
  copy->userCallback = source->userCallback;
  copy->userContext = source->userContext;
  copy->currentSet = source->currentSet;
  copy->currentPeriod = source->currentPeriod;
  copy->baseTransform = source->baseTransform;
  copy->worldTransform = source->worldTransform;
  // A handler is tied to one object, so the copy gets a new one made for itself, and only when the
  // source has one.
  if (source->handler) copy->handler = std::make_unique<D3DObjectHandler>(copy);
  return copy;
}
