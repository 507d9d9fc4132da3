// `D3DObject`: the object list, construction and teardown, loading a model file into a hierarchy,
// bone matrices, and the walk over a model's mesh containers.
#include "media/mesh/d3d_object.h"

#include <algorithm>
#include <cstdint>
#include <mutex>
#include <new>

#include "core/log.h"
#include "core/whole_file.h"
#include "media/device/d3d_application.h"
#include "media/mesh/d3d_object_allocator.h"
#include "media/mesh/mesh_custom_data.h"
#include "platform/d3dx/d3dx_skin.h"
#include "platform/fs/paths.h"
#include "platform/text/cp932.h"

// Builds a D3DObject from a model file and tears it down again. Load makes the object, LoadObject
// has D3DX build the frame tree through AllocateHierarchy, then bone matrices are bound and set
// names read before events are assigned. The object list is shared by construction, lookup and
// teardown, which change or search it under the mesh lock. That lock must be recursive, because
// Release holds it while the destructor takes it again in Destroy.
void LogMeshFailure(const char* tag, HRESULT result) {
  LogPrintf("%s: %s", tag, D3DErrorText(result));
}

std::vector<D3DObject*>& ObjectList() {
  static std::vector<D3DObject*> list;
  return list;
}

// The object is in the list before it is loaded, so a lookup can meet it while its name is still
// empty.
D3DObject::D3DObject() {
  D3DXMatrixIdentity(&baseTransform);
  D3DXMatrixIdentity(&worldTransform);
  std::lock_guard hold(MeshLock());
  ObjectList().push_back(this);
}

D3DObject::~D3DObject() { Destroy(); }

int32_t D3DObject::AddRef() {
  std::lock_guard hold(MeshLock());
  return ++count;
}

// The new count is copied first because the member is gone once the object deletes itself.
int32_t D3DObject::Release() {
  std::lock_guard hold(MeshLock());
  const int32_t left = --count;
  if (left <= 0) delete this;
  return left;
}

// Also runs from the destructor, so a second run must do no harm: pointers are nulled as they are
// given up, and erasing an object that has left the list changes nothing.
void D3DObject::Destroy() {
  std::lock_guard hold(MeshLock());
  // The frame tree has a count of its own and is destroyed only when this object held the last
  // one.
  if (rootFrame != nullptr && --rootFrame->count <= 0) {
    AllocateHierarchy allocator;
    D3DXFrameDestroy(rootFrame, &allocator);
  }
  rootFrame = nullptr;
  // The controller goes before the event table, since the callback keys of its sets point into the
  // table's records.
  if (controller != nullptr) controller->Release();
  controller = nullptr;
  path.clear();
  name.clear();
  setNames.clear();
  setCount = 0;
  eventTable.reset();  // each record releases its sounds with its last holder
  handler.reset();
  bounds.reset();
  auto& list = ObjectList();
  list.erase(std::remove(list.begin(), list.end(), this), list.end());
}

HRESULT D3DObject::Load(const char* path, D3DObject** out) {
  *out = nullptr;
  auto* object = new (std::nothrow) D3DObject;
  if (object == nullptr) {
    LogMeshFailure("D3DObject::Load", E_OUTOFMEMORY);
    return E_OUTOFMEMORY;
  }
  HRESULT hr = object->LoadObject(path);
  if (SUCCEEDED(hr) && object->controller != nullptr) hr = object->AssignEvent();
  if (FAILED(hr)) {
    LogMeshFailure("D3DObject::Load", hr);
    // The count is still 1 here, so this deletes the half-loaded object and takes it off the list.
    object->Release();
    return hr;
  }
  *out = object;
  return hr;
}

HRESULT D3DObject::LoadObject(const char* filePath) {
  uint32_t size = 0;
  FileBlock file = ReadWholeFile(0, filePath, &size);
  if (!file) {
    LogMeshFailure("D3DObject::LoadObject", E_FAIL);
    return E_FAIL;
  }
  // Must be set before the hierarchy is loaded: CreateMeshContainer reads it through the allocator
  // to find textures beside the model.
  path = filePath;
  AllocateHierarchy allocator(this);
  // The names are scanned ahead because containers are matched to them while the loader is
  // creating them.
  allocator.LoadMaterialNames(file.get(), size);
  D3DObjLoadUserData userData(this);
  IDirect3DDevice9* device = TheD3DApplication != nullptr ? TheD3DApplication->device : nullptr;
  D3DXFRAME* root = nullptr;
  HRESULT hr = D3DXLoadMeshHierarchyFromXInMemory(file.get(), size, D3DXMESH_MANAGED, device,
                                                  &allocator, &userData, &root, &controller);
  if (SUCCEEDED(hr)) {
    rootFrame = static_cast<D3DObjFrame*>(root);
    hr = SetUpBoneMatrices();
  }
  if (SUCCEEDED(hr)) {
    // A name that is already set wins over the file name.
    if (name.empty()) name = platform::LastComponent(filePath);
    if (controller != nullptr && setNames.empty()) ReadSetNames();
  }
  allocator.FreeMaterialNames();
  if (FAILED(hr)) LogMeshFailure("D3DObject::LoadObject", hr);
  return hr;
}

// Keeps the position in setNames equal to the controller's set index, which FindAnimationSet
// returns; a set that can't be fetched gets an empty entry so that later ones don't shift.
void D3DObject::ReadSetNames() {
  setNames.clear();
  setCount = controller->GetNumAnimationSets();
  for (uint32_t i = 0; i < setCount; ++i) {
    ID3DXAnimationSet* set = nullptr;
    if (FAILED(controller->GetAnimationSet(i, &set))) {
      setNames.emplace_back();
      continue;
    }
    setNames.emplace_back(set->GetName());
    set->Release();
  }
}

namespace {

// Siblings are walked by the loop and children by recursion, but each bone is looked up from the
// root, as it may lie anywhere in the tree. The first missing bone ends the walk.
HRESULT SetUpBones(D3DObjFrame* root, D3DObjFrame* frame) {
  for (; frame != nullptr; frame = frame->Sibling()) {
    for (auto* c = static_cast<D3DObjMeshContainer*>(frame->pMeshContainer); c != nullptr;
         c = static_cast<D3DObjMeshContainer*>(c->pNextMeshContainer)) {
      if (!c->IsSkinned()) continue;
      const uint32_t bones = c->pSkinInfo->GetNumBones();
      c->boneMatrices.assign(bones, nullptr);
      for (uint32_t b = 0; b < bones; ++b) {
        const char* boneName = c->pSkinInfo->GetBoneName(b);
        auto* bone = boneName != nullptr ? static_cast<D3DObjFrame*>(D3DXFrameFind(root, boneName))
                                         : nullptr;
        if (bone == nullptr) return E_FAIL;
        // This points into the frame itself, so the matrix follows the frame's updates and the
        // frame must outlive its use here.
        c->boneMatrices[b] = &bone->combined;
      }
    }
    const HRESULT hr = SetUpBones(root, frame->FirstChild());
    if (FAILED(hr)) return hr;
  }
  return S_OK;
}

}  // namespace

HRESULT D3DObject::SetUpBoneMatrices() { return SetUpBones(rootFrame, rootFrame); }

bool D3DObject::ForEachMeshContainer(D3DObject* object, D3DObjFrame* frame,
                                     ContainerCallback callback, void* context) {
  if (frame == nullptr) return true;
  for (auto* c = static_cast<D3DObjMeshContainer*>(frame->pMeshContainer); c != nullptr;
       c = static_cast<D3DObjMeshContainer*>(c->pNextMeshContainer)) {
    // The next container is read after the call, so a callback must not free the one it is given.
    if (!callback(object, frame, c, context)) return false;
  }
  if (!ForEachMeshContainer(object, frame->Sibling(), callback, context)) return false;
  return ForEachMeshContainer(object, frame->FirstChild(), callback, context);
}

bool SetContainerAlphaCallback(D3DObject*, D3DObjFrame*, D3DObjMeshContainer* container,
                               void* context) {
  const auto alpha = static_cast<int32_t>(reinterpret_cast<intptr_t>(context));
  // A failure ends the walk, leaving the containers not yet visited at their former alpha.
  return SUCCEEDED(D3DObjMeshContainer::SetAlpha(container, alpha));
}

D3DObject* D3D_FindObject(const char* name) {
  if (name == nullptr) return nullptr;
  std::lock_guard hold(MeshLock());
  for (D3DObject* object : ObjectList()) {
    if (lstrcmpiA(object->name.c_str(), name) == 0) return object;
  }
  return nullptr;
}

// Each pass drops one count of the front object, so one with count 3 takes three passes before
// Destroy removes it from the list. This also ends references that other holders still count on,
// so nothing may use an object afterwards.
void D3D_ReleaseAllObjects() {
  std::lock_guard hold(MeshLock());
  while (!ObjectList().empty()) ObjectList().front()->Release();
  while (!MeshContainerList().empty()) MeshContainerList().front()->Release();
}
