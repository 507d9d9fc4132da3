// `AllocateHierarchy`: frames and mesh containers for the model loader: materials with their
// texture-name rules and textures, material names, adjacency, and the skinned working mesh.
#include "media/mesh/d3d_object_allocator.h"

#include <new>

#include "media/device/d3d_texture.h"
#include "media/mesh/d3d_object.h"
#include "platform/d3dx/d3dx_image.h"
#include "platform/d3dx/d3dx_skin.h"
#include "platform/fs/paths.h"
#include "platform/text/cp932.h"

// Gives the D3DX loader its frames and mesh containers and takes them back on teardown. For a
// mesh, CreateMeshContainer copies the materials, loads their textures, applies the pre-scanned
// material names, copies the adjacency and, for a skinned mesh, splits it into a rest mesh and a
// working clone. The texture name is split first, and a name from the scanned list then overrides
// the one found there. The loader's strings and arrays are copied, while meshes and skin info are
// kept by reference count.
HRESULT AllocateHierarchy::CreateFrame(const char* name, D3DXFRAME** newFrame) {
  *newFrame = nullptr;
  auto* frame = new (std::nothrow) D3DObjFrame(name);
  if (frame == nullptr) return E_OUTOFMEMORY;
  *newFrame = frame;
  return S_OK;
}

HRESULT AllocateHierarchy::DestroyFrame(D3DXFRAME* frame) {
  delete static_cast<D3DObjFrame*>(frame);
  return S_OK;
}

// Drops one reference instead of deleting, and accepts null.
HRESULT AllocateHierarchy::DestroyMeshContainer(D3DXMESHCONTAINER* meshContainer) {
  if (meshContainer != nullptr) static_cast<D3DObjMeshContainer*>(meshContainer)->Release();
  return S_OK;
}

// For "wall#stone.png" the "#" is at 4, the rest is "stone.png", and its last dot splits it into
// "stone" and ".png", giving texture "wall.png". In "wall.png#stone" the rest has no dot, so
// nothing is appended and the texture is again "wall.png".
void SplitTextureName(const char* textureFileName, std::string* textureName,
                      std::string* materialName) {
  const std::string file(platform::LastComponent(textureFileName));
  // The first "#" of the name, stepping by character: a trail byte is never taken for one.
  size_t hash = std::string::npos;
  for (const char* p = file.c_str(); *p != '\0'; p = CharNextA(p)) {
    if (*p == '#') {
      hash = static_cast<size_t>(p - file.c_str());
      break;
    }
  }
  if (hash == std::string::npos) {
    *textureName = file;
    return;
  }
  const std::string after = file.substr(hash + 1);
  const size_t dot = after.rfind('.');
  // The last dot counts, so "wall#a.b.png" gives the material "a.b" and the texture "wall.png".
  const std::string extension = dot == std::string::npos ? std::string() : after.substr(dot);
  const std::string named = dot == std::string::npos ? after : after.substr(0, dot);
  if (!named.empty()) *materialName = named;
  *textureName = hash == 0 ? std::string() : file.substr(0, hash) + extension;
}

namespace {

// The texture beside the model: the base path with its file-name part replaced.
std::string TexturePath(const std::string& basePath, const std::string& textureName) {
  if (basePath.empty()) return textureName;
  const size_t nameOffset = platform::LastComponentOffset(basePath);
  return basePath.substr(0, nameOffset) + textureName;
}

// With a count of 0 the loop doesn't run, so the materials pointer may then be null.
void LoadMaterials(D3DObjMeshContainer* c, const D3DXMATERIAL* materials,
                   const std::string& basePath) {
  for (uint32_t i = 0; i < c->NumMaterials; ++i) {
    D3DXMATERIAL& m = c->materials[i];
    m = materials[i];
    // The file's ambient colour is replaced by the diffuse one.
    m.MatD3D.Ambient = m.MatD3D.Diffuse;
    // The struct copy brought along a pointer to the loader's string; it is cleared so that the
    // container doesn't keep memory it doesn't own.
    m.pTextureFilename = nullptr;
    if (materials[i].pTextureFilename == nullptr) continue;
    std::string textureName;
    SplitTextureName(materials[i].pTextureFilename, &textureName, &c->materialNames[i]);
    if (textureName.empty()) continue;
    D3DTexture* texture = nullptr;
    const HRESULT hr = D3D_LoadTexture(TexturePath(basePath, textureName).c_str(), &texture, 0, 0,
                                       D3DFMT_UNKNOWN, D3DX_FILTER_NONE, D3DPOOL_MANAGED, 0);
    // A texture that fails to load doesn't fail the model; the material just goes without it.
    if (FAILED(hr)) continue;
    c->textures[i] = texture;
    c->textureFlags[i] = textureName[0] == '@' ? 1 : 0;
  }
}

// The pre-scanned list of the mesh of the same name (else the file's first list), when it has an
// entry for every material.
void ApplyMaterialNameList(D3DObjMeshContainer* c, const std::vector<MaterialNameList>& lists) {
  if (lists.empty()) return;
  const MaterialNameList* chosen = &lists.front();
  for (const MaterialNameList& list : lists) {
    if (lstrcmpiA(list.meshName.c_str(), c->Name) == 0) {
      chosen = &list;
      break;
    }
  }
  // Names are matched by index, so a list of another length can't be assigned and the names from
  // the texture files stay. With 3 materials, a list of 2 names is ignored as a whole.
  if (chosen->names.size() != c->NumMaterials) return;
  // An unnamed Material object gives no name: it leaves the name its texture name gave.
  for (uint32_t i = 0; i < c->NumMaterials; ++i)
    if (!chosen->names[i].empty()) c->materialNames[i] = chosen->names[i];
}

// The loaded mesh becomes the untouched source and a clone in the same vertex format takes its
// place in MeshData.
HRESULT MakeSkinnedWorkingMesh(D3DObjMeshContainer* c, ID3DXSkinInfo* skinInfo) {
  skinInfo->AddRef();
  c->pSkinInfo = skinInfo;
  c->restMesh = c->MeshData.pMesh;
  // The reference has moved to restMesh. Were the pointer left here and the clone to fail, two
  // members would share one reference.
  c->MeshData.pMesh = nullptr;
  IDirect3DDevice9* device = nullptr;
  c->restMesh->GetDevice(&device);
  const HRESULT hr = c->restMesh->CloneMeshFVF(D3DXMESH_MANAGED, c->restMesh->GetFVF(), device,
                                               &c->MeshData.pMesh);
  // GetDevice added a reference, which is given back whether or not the clone succeeded.
  if (device != nullptr) device->Release();
  if (FAILED(hr)) return hr;
  return c->ReadAttributeTable();
}

}  // namespace

HRESULT AllocateHierarchy::CreateMeshContainer(const char* name, const D3DXMESHDATA* meshData,
                                               const D3DXMATERIAL* materials,
                                               const D3DXEFFECTINSTANCE*, uint32_t numMaterials,
                                               const uint32_t* adjacency, ID3DXSkinInfo* skinInfo,
                                               D3DXMESHCONTAINER** newMeshContainer) {
  *newMeshContainer = nullptr;
  // A vertex format code of 0 means the layout can't be expressed as an FVF, which the clone of a
  // skinned mesh relies on.
  if (meshData == nullptr || meshData->Type != D3DXMESHTYPE_MESH || meshData->pMesh == nullptr ||
      meshData->pMesh->GetFVF() == 0) {
    LogMeshFailure("AllocateHierarchy::CreateMeshContainer", E_FAIL);
    return E_FAIL;
  }
  auto* c = new (std::nothrow) D3DObjMeshContainer;
  if (c == nullptr) {
    LogMeshFailure("AllocateHierarchy::CreateMeshContainer", E_OUTOFMEMORY);
    return E_OUTOFMEMORY;
  }
  HRESULT hr = c->SetName(name);
  if (SUCCEEDED(hr)) {
    // Sets the count that LoadMaterials and ApplyMaterialNameList loop over, so it must come
    // before both.
    c->SetMaterialCount(materials != nullptr ? numMaterials : 0);
    const std::string basePath = object_ != nullptr ? object_->path : std::string();
    c->sourcePath = basePath;
    LoadMaterials(c, materials, basePath);
    ApplyMaterialNameList(c, materialNames_);
    const uint32_t faces = meshData->pMesh->GetNumFaces();
    // There are three neighbour entries per triangle, so 100 faces copy 300 values.
    if (adjacency != nullptr)
      c->adjacency.assign(adjacency, adjacency + static_cast<size_t>(faces) * 3);
    // Points into the vector's storage, so the vector must not be resized without setting this
    // again.
    c->pAdjacency = c->adjacency.empty() ? nullptr : c->adjacency.data();
    c->MeshData = *meshData;
    // The struct copy doesn't count a reference, and the container needs its own beside the
    // loader's.
    c->MeshData.pMesh->AddRef();
    if (skinInfo != nullptr) hr = MakeSkinnedWorkingMesh(c, skinInfo);
  }
  if (FAILED(hr)) {
    LogMeshFailure("AllocateHierarchy::CreateMeshContainer", hr);
    // Releases the partly filled container along with what it has taken so far; the caller's
    // pointer stays null.
    DestroyMeshContainer(c);
    return hr;
  }
  *newMeshContainer = c;
  return S_OK;
}
