// `D3DObjMeshContainer`: the container list, construction and teardown, names, the world
// transform for drawing, processor skinning and vertex alpha.
#include "media/mesh/d3d_object_mesh_container.h"

#include <algorithm>
#include <cstring>
#include <mutex>
#include <new>

#include "media/device/d3d_texture.h"
#include "media/device/device_helpers.h"
#include "media/graphic/render_guards.h"
#include "media/mesh/d3d_object_frame.h"
#include "platform/d3dx/d3dx_skin.h"

// The lock is created on first use, so it exists however early a container is constructed. It must
// allow the same thread to enter again: `Release` holds it while the destructor runs `Destroy`,
// which takes it once more.
CriticalSection& MeshLock() {
  static CriticalSection lock;
  return lock;
}

std::vector<D3DObjMeshContainer*>& MeshContainerList() {
  static std::vector<D3DObjMeshContainer*> list;
  return list;
}

D3DObjMeshContainer::D3DObjMeshContainer() {
  // `Name` points at the container's own text from the start, so it is an empty string rather than
  // null until `SetName` is called.
  Name = nameText.data();
  MeshData = {D3DXMESHTYPE_MESH, nullptr};
  pMaterials = nullptr;
  pEffects = nullptr;
  NumMaterials = 0;
  pAdjacency = nullptr;
  pSkinInfo = nullptr;
  pNextMeshContainer = nullptr;
  std::lock_guard hold(MeshLock());
  MeshContainerList().push_back(this);
}

D3DObjMeshContainer::~D3DObjMeshContainer() { Destroy(); }

// The count drops and the deletion happens under one hold of the mesh lock, so another thread
// holding that lock cannot meet a half-destroyed container in the list. The result is kept in a
// local because `count` is gone after the delete.
int32_t D3DObjMeshContainer::Release() {
  std::lock_guard hold(MeshLock());
  const int32_t left = --count;
  if (left <= 0) delete this;
  return left;
}

namespace {

// Clearing the pointer after the release lets `Destroy` run twice, once by a direct call and once
// from the destructor, without releasing anything a second time.
template <typename T>
void ReleaseAndClear(T*& resource) {
  if (resource != nullptr) resource->Release();
  resource = nullptr;
}

void ReleaseTextures(std::vector<D3DTexture*>& textures) {
  for (D3DTexture*& texture : textures) ReleaseAndClear(texture);
  textures.clear();
}

}  // namespace

void D3DObjMeshContainer::Destroy() {
  std::lock_guard hold(MeshLock());
  ReleaseAndClear(MeshData.pMesh);
  ReleaseAndClear(restMesh);
  ReleaseAndClear(pSkinInfo);
  materials.clear();
  materialNames.clear();
  pMaterials = nullptr;
  ReleaseTextures(textures);
  ReleaseTextures(secondTextures);
  ReleaseTextures(normalMaps);
  textureFlags.clear();
  renderRecords.reset();
  attributeTable.clear();
  boneMatrices.clear();
  adjacency.clear();
  pAdjacency = nullptr;
  nameText.clear();
  Name = nameText.data();
  sourcePath.clear();
  auto& list = MeshContainerList();
  // Finds nothing on a second `Destroy`, in which case the list is left as it is.
  list.erase(std::remove(list.begin(), list.end(), this), list.end());
  baseColours.clear();
}

// A null text is stored as an empty name. When memory runs out, the old text and `Name` both stay
// as they were.
HRESULT D3DObjMeshContainer::SetName(const char* text) {
  try {
    nameText = text != nullptr ? text : "";
  } catch (const std::bad_alloc&) {
    return E_OUTOFMEMORY;
  }
  // Assigning the string may move its characters, so the pointer is taken afresh after each
  // successful change.
  Name = nameText.data();
  return S_OK;
}

// New entries start with an empty name, no texture and flag 0. The second textures and normal maps
// are not sized here, so their vectors may be shorter than the material count.
void D3DObjMeshContainer::SetMaterialCount(uint32_t number) {
  NumMaterials = number;
  materials.resize(number);
  pMaterials = materials.empty() ? nullptr : materials.data();
  materialNames.resize(number);
  textures.resize(number, nullptr);
  textureFlags.resize(number, 0);
}

HRESULT D3DObjMeshContainer::ReadAttributeTable() {
  attributeTable.clear();
  if (MeshData.pMesh == nullptr) return E_FAIL;
  uint32_t size = 0;
  // The first call, with a null array, only asks for the number of ranges; the second fills the
  // array sized from it. A count of 0 returns success with an empty table.
  HRESULT hr = MeshData.pMesh->GetAttributeTable(nullptr, &size);
  if (FAILED(hr) || size == 0) return hr;
  attributeTable.resize(size);
  hr = MeshData.pMesh->GetAttributeTable(attributeTable.data(), &size);
  if (FAILED(hr)) attributeTable.clear();
  return hr;
}

HRESULT D3DObjMeshContainer::SetWorldTransform(D3DObjMeshContainer* container,
                                               const D3DObjFrame* frame) {
  D3DXMATRIX world;
  D3DXMatrixIdentity(&world);
  // `UpdateSkin` has already multiplied the vertices of a skinned container by the combined
  // matrices of its bones. Applying a frame's matrix as well would transform them twice.
  if (!container->IsSkinned() && frame != nullptr) world = frame->combined;
  // Through the setter that keeps the record's cached world, which pick rays are cast through.
  D3D_SetTransform(D3DTS_WORLD, &world);
  return 0;
}

namespace {

// Whether the working mesh holds the skin of the bones where they stand now.
bool SkinnedWithBones(const D3DObjMeshContainer& c, uint32_t bones) {
  // The sizes differ when the mesh was never skinned or `ReplaceMeshes` cleared the record. The
  // caller must have checked that `boneMatrices` holds at least this many entries, because the
  // loop below reads them unchecked.
  if (c.skinnedWith.size() != bones) return false;
  for (uint32_t b = 0; b < bones; ++b)
    if (std::memcmp(&c.skinnedWith[b], c.boneMatrices[b], sizeof(D3DXMATRIX)) != 0) return false;
  return true;
}

void RememberSkinnedBones(D3DObjMeshContainer& c, uint32_t bones) {
  c.skinnedWith.resize(bones);
  for (uint32_t b = 0; b < bones; ++b) c.skinnedWith[b] = *c.boneMatrices[b];
}

}  // namespace

// Skinning always starts from the untouched rest mesh and writes into the drawn one, so
// deformations do not build up from call to call. The bone matrices are compared with those of the
// last run first, which spares both vertex locks for a model that stands still.
HRESULT D3DObjMeshContainer::UpdateSkin(D3DObjMeshContainer* container) {
  if (!container->IsSkinned()) return 0;
  ID3DXSkinInfo* skin = container->pSkinInfo;
  ID3DXMesh* rest = container->restMesh;
  ID3DXMesh* working = container->MeshData.pMesh;
  if (rest == nullptr || working == nullptr) return E_FAIL;
  const uint32_t bones = skin->GetNumBones();
  if (container->boneMatrices.size() < bones) return E_FAIL;
  if (SkinnedWithBones(*container, bones)) return 0;

  // One scratch array for every container, grown to the largest bone count and never shrunk.
  static std::mutex skinningLock;
  static std::vector<D3DXMATRIX> scratch;
  // Held to the end of the function, since `UpdateSkinnedMesh` reads the shared array and another
  // thread could otherwise refill or move it.
  std::lock_guard hold(skinningLock);
  if (scratch.size() < bones) scratch.resize(bones);
  // With row vectors the left matrix acts first: the offset takes a rest vertex into the bone's
  // space, then the frame's combined matrix takes it to where the bone stands now.
  for (uint32_t b = 0; b < bones; ++b)
    D3DXMatrixMultiply(&scratch[b], skin->GetBoneOffsetMatrix(b), container->boneMatrices[b]);

  void* source = nullptr;
  void* destination = nullptr;
  HRESULT hr = rest->LockVertexBuffer(D3DLOCK_READONLY, &source);
  if (SUCCEEDED(hr)) hr = working->LockVertexBuffer(0, &destination);
  if (SUCCEEDED(hr)) hr = skin->UpdateSkinnedMesh(scratch.data(), nullptr, source, destination);
  // A pointer that is not null shows that its lock succeeded, so each buffer is unlocked only if
  // it was locked, whichever step failed.
  if (destination != nullptr) working->UnlockVertexBuffer();
  if (source != nullptr) rest->UnlockVertexBuffer();
  // Recorded only on success, so a failed run is tried again on the next call even if no bone
  // moves.
  if (SUCCEEDED(hr)) RememberSkinnedBones(*container, bones);
  return hr;
}

// ---- vertex declarations ----

namespace {

bool IsEnd(const D3DVERTEXELEMENT9& e) { return e.Stream == 0xFF; }

}  // namespace

int32_t D3D_FindDeclElement(const D3DVERTEXELEMENT9* declaration, uint8_t usage,
                            uint8_t usageIndex) {
  // The index is tested before the element is read, so the search stops at the array limit even
  // when no end marker is found.
  for (uint32_t i = 0; i < MAXD3DDECLLENGTH && !IsEnd(declaration[i]); ++i) {
    if (declaration[i].Usage == usage && declaration[i].UsageIndex == usageIndex)
      return declaration[i].Offset;
  }
  return -1;
}

int32_t D3D_GetMeshElementOffset(ID3DXMesh* mesh, uint8_t usage, uint8_t usageIndex) {
  D3DVERTEXELEMENT9 declaration[MAX_FVF_DECL_SIZE];
  if (mesh == nullptr || FAILED(mesh->GetDeclaration(declaration))) return -1;
  return D3D_FindDeclElement(declaration, usage, usageIndex);
}

// The offset in `element` is ignored and replaced by the current vertex size of its stream. For a
// position and a normal of 12 bytes each, a colour lands at offset 24 and the vertex grows to 28
// bytes. The result is 0 whether or not the element was added, so a caller who needs to know must
// look it up afterwards.
HRESULT D3D_AddDeclElement(D3DVERTEXELEMENT9* declaration, const D3DVERTEXELEMENT9& element) {
  if (D3D_FindDeclElement(declaration, element.Usage, element.UsageIndex) >= 0) return 0;
  const uint32_t length = D3DXGetDeclLength(declaration);
  if (length >= MAXD3DDECLLENGTH) return 0;  // no room for the element and the end marker
  D3DVERTEXELEMENT9 added = element;
  added.Offset = static_cast<uint16_t>(D3DXGetDeclVertexSize(declaration, element.Stream));
  declaration[length] = added;
  declaration[length + 1] = D3DDECL_END();
  return 0;
}

bool MeshShadersUsable() { return UsablePixelShader20(); }

HRESULT CloneMeshAsIs(ID3DXMesh* mesh, ID3DXMesh** clone) {
  *clone = nullptr;
  if (mesh == nullptr) return E_FAIL;
  if (MeshShadersUsable()) {
    D3DVERTEXELEMENT9 declaration[MAX_FVF_DECL_SIZE];
    const HRESULT hr = mesh->GetDeclaration(declaration);
    if (FAILED(hr)) return hr;
    return mesh->CloneMesh(mesh->GetOptions(), declaration, nullptr, clone);
  }
  return mesh->CloneMeshFVF(mesh->GetOptions(), mesh->GetFVF(), nullptr, clone);
}

// ---- vertex alpha ----

namespace {

// A copy of the mesh with a 32-bit colour element: appended to the declaration when shaders are
// usable, else through the FVF's diffuse colour.
HRESULT CloneWithColour(ID3DXMesh* mesh, ID3DXMesh** clone) {
  // The colour's place depends on the path: last in the vertex through a declaration, but in the
  // fixed FVF order otherwise. That is why callers look the offset up in the new mesh.
  if (MeshShadersUsable()) {
    D3DVERTEXELEMENT9 declaration[MAX_FVF_DECL_SIZE];
    const HRESULT hr = mesh->GetDeclaration(declaration);
    if (FAILED(hr)) return hr;
    D3D_AddDeclElement(declaration, {0, 0, D3DDECLTYPE_D3DCOLOR, 0, D3DDECLUSAGE_COLOR, 0});
    return mesh->CloneMesh(mesh->GetOptions(), declaration, nullptr, clone);
  }
  return mesh->CloneMeshFVF(mesh->GetOptions(), mesh->GetFVF() | D3DFVF_DIFFUSE, nullptr, clone);
}

// Every vertex colour of the mesh to one value.
HRESULT FillColours(ID3DXMesh* mesh, int32_t offset, uint32_t colour) {
  uint8_t* vertices = nullptr;
  const HRESULT hr = mesh->LockVertexBuffer(0, reinterpret_cast<void**>(&vertices));
  if (FAILED(hr)) return hr;
  const uint32_t stride = mesh->GetNumBytesPerVertex();
  for (uint32_t v = 0; v < mesh->GetNumVertices(); ++v)
    std::memcpy(vertices + v * stride + offset, &colour, 4);
  return mesh->UnlockVertexBuffer();
}

// Gives the container's source mesh (and, when skinned, its working mesh) a white colour element.
HRESULT AddColourElement(D3DObjMeshContainer* c) {
  const HRESULT hr = D3DObjMeshContainer::ReplaceMeshes(c, CloneWithColour);
  if (FAILED(hr)) return hr;
  if (c->IsSkinned())
    FillColours(c->MeshData.pMesh,
                D3D_GetMeshElementOffset(c->MeshData.pMesh, D3DDECLUSAGE_COLOR, 0), 0xFFFFFFFF);
  ID3DXMesh* source = c->SourceMesh();
  FillColours(source, D3D_GetMeshElementOffset(source, D3DDECLUSAGE_COLOR, 0), 0xFFFFFFFF);
  // White is recorded as the unscaled colour, so `SetAlpha` has its base without reading the
  // vertices back.
  c->baseColours.assign(source->GetNumVertices(), 0xFFFFFFFF);
  return S_OK;
}

// Skinning moves only positions and normals, so the drawn mesh of a skinned container takes the
// rest mesh's new colours here.
void CopyColours(const uint8_t* source, uint32_t stride, int32_t offset, uint32_t count,
                 ID3DXMesh* working) {
  const int32_t workingOffset = D3D_GetMeshElementOffset(working, D3DDECLUSAGE_COLOR, 0);
  uint8_t* destination = nullptr;
  // The two meshes are matched vertex by vertex, so differing counts, a missing colour element or
  // a failed lock leave the drawn mesh unchanged.
  if (workingOffset < 0 || working->GetNumVertices() != count ||
      FAILED(working->LockVertexBuffer(0, reinterpret_cast<void**>(&destination))))
    return;
  const uint32_t workingStride = working->GetNumBytesPerVertex();
  for (uint32_t v = 0; v < count; ++v)
    std::memcpy(destination + v * workingStride + workingOffset, source + v * stride + offset, 4);
  working->UnlockVertexBuffer();
}

int32_t ClampAlpha(int32_t alpha) { return std::clamp(alpha, 0, 255); }

}  // namespace

// All clones are made before any old mesh is released, which is what lets a failure leave the
// container as it was.
HRESULT D3DObjMeshContainer::ReplaceMeshes(D3DObjMeshContainer* c, const MeshCloner& clone) {
  ID3DXMesh* source = nullptr;
  HRESULT hr = clone(c->SourceMesh(), &source);
  if (FAILED(hr)) return hr;
  if (!c->IsSkinned()) {
    c->MeshData.pMesh->Release();
    c->MeshData.pMesh = source;
    return S_OK;
  }
  ID3DXMesh* working = nullptr;
  hr = clone(c->MeshData.pMesh, &working);
  if (FAILED(hr)) {
    source->Release();
    return hr;
  }
  D3DVERTEXELEMENT9 declaration[MAX_FVF_DECL_SIZE];
  source->GetDeclaration(declaration);
  // The skin reads and writes vertices by its own declaration, so it must learn the new layout
  // before the next `UpdateSkin`.
  c->pSkinInfo->SetDeclaration(declaration);
  c->restMesh->Release();
  c->restMesh = source;
  c->MeshData.pMesh->Release();
  c->MeshData.pMesh = working;
  // Forgetting the last bones forces the new working mesh to be skinned on the next call, even if
  // no bone has moved.
  c->skinnedWith.clear();
  return S_OK;
}

HRESULT D3DObjMeshContainer::SetAlpha(D3DObjMeshContainer* c, int32_t alpha) {
  if (c->SourceMesh() == nullptr) return E_FAIL;
  if (D3D_GetMeshElementOffset(c->SourceMesh(), D3DDECLUSAGE_COLOR, 0) < 0) AddColourElement(c);
  // Fetched again because adding the colour element replaces the container's meshes.
  ID3DXMesh* mesh = c->SourceMesh();
  const int32_t offset = D3D_GetMeshElementOffset(mesh, D3DDECLUSAGE_COLOR, 0);
  if (alpha == c->alpha || offset < 0) {
    c->alpha = ClampAlpha(alpha);
    return S_OK;
  }
  uint8_t* vertices = nullptr;
  const HRESULT hr = mesh->LockVertexBuffer(0, reinterpret_cast<void**>(&vertices));
  if (FAILED(hr)) return hr;
  const uint32_t stride = mesh->GetNumBytesPerVertex();
  const uint32_t count = mesh->GetNumVertices();
  // The colours are read from the mesh once, before the first scaling. Later calls scale from this
  // record, so fading down and up again loses nothing.
  if (c->baseColours.size() != count) {
    c->baseColours.resize(count);
    for (uint32_t v = 0; v < count; ++v)
      std::memcpy(&c->baseColours[v], vertices + v * stride + offset, 4);
  }
  const uint32_t a = static_cast<uint32_t>(ClampAlpha(alpha));
  for (uint32_t v = 0; v < count; ++v) {
    const uint32_t base = c->baseColours[v];
    // Only the top byte changes. A base alpha of 200 at 128 gives 128 * 200 / 255 = 100, and a
    // later call with 255 gives 200 again.
    const uint32_t colour = ((a * (base >> 24) / 255) << 24) | (base & 0x00FFFFFF);
    std::memcpy(vertices + v * stride + offset, &colour, 4);
  }
  // Must come before the unlock, since `vertices` is read here.
  if (c->IsSkinned()) CopyColours(vertices, stride, offset, count, c->MeshData.pMesh);
  mesh->UnlockVertexBuffer();
  c->alpha = static_cast<int32_t>(a);
  return S_OK;
}
