// `D3DObjMeshContainer`: a mesh of a model with its materials, textures, names, skin and vertex
// alpha; the global container list; and the vertex-declaration helpers the container uses.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/d3dx/d3dx_hierarchy.h"
#include "platform/win32/sync.h"

class D3DTexture;
struct D3DObjFrame;

struct D3DObjMeshContainer : D3DXMESHCONTAINER {
  // Count 1, alpha 255, entered in the container list (under the mesh lock).
  D3DObjMeshContainer();
  D3DObjMeshContainer(const D3DObjMeshContainer&) = delete;
  D3DObjMeshContainer& operator=(const D3DObjMeshContainer&) = delete;

  // Drops one count; at 0 the container is torn down and freed. Returns the new count.
  int32_t Release();
  // Releases meshes, skin, textures and records and leaves the container list (under the mesh lock).
  void Destroy();

  // E_OUTOFMEMORY when the copy cannot be made.
  HRESULT SetName(const char* text);
  // Sizes the per-material arrays to the material count.
  void SetMaterialCount(uint32_t count);
  // The skinning source when skinned, else the drawn mesh.
  ID3DXMesh* SourceMesh() const { return restMesh != nullptr ? restMesh : MeshData.pMesh; }
  bool IsSkinned() const { return pSkinInfo != nullptr; }
  // Reads the working mesh's attribute table into the container.
  HRESULT ReadAttributeTable();

  // The world matrix for drawing: identity when skinned (vertices are in world space already),
  // else the frame's combined matrix; set on the device and kept as the record's cached world.
  static HRESULT SetWorldTransform(D3DObjMeshContainer* container, const D3DObjFrame* frame);
  // Processor skinning from the rest mesh into the working mesh; 0 at once when not skinned, or
  // when no bone moved since the working mesh was last skinned.
  static HRESULT UpdateSkin(D3DObjMeshContainer* container);
  // Makes the container's mesh (and, when skinned, its rest mesh, with the skin told of the new
  // layout) anew through `clone`; on failure the old meshes stay.
  using MeshCloner = std::function<HRESULT(ID3DXMesh* mesh, ID3DXMesh** clone)>;
  static HRESULT ReplaceMeshes(D3DObjMeshContainer* container, const MeshCloner& clone);
  // Scales the alpha of the vertex colours, adding a white colour element when there is none.
  static HRESULT SetAlpha(D3DObjMeshContainer* container, int32_t alpha);

  int32_t count = 1;
  std::string nameText;    // what Name points at
  std::string sourcePath;  // empty: none
  int32_t alpha = 255;
  std::vector<uint32_t> baseColours;
  std::vector<D3DXMATERIAL> materials;     // what pMaterials points at
  std::vector<std::string> materialNames;  // empty: none
  std::vector<D3DTexture*> textures;
  std::vector<D3DTexture*> secondTextures;
  // The scene renderer's normal maps, kept apart from the second textures so that a subset keeps
  // both its second layer and its normal map.
  std::vector<D3DTexture*> normalMaps;
  std::vector<uint32_t> textureFlags;   // 1: the texture's file name begins with "@"
  std::shared_ptr<void> renderRecords;  // the scene renderer's per-material records
  uint32_t visitCounter = 0;
  uint32_t useCount = 0;  // how many of the scene renderer's models share the render records
  std::vector<uint32_t> adjacency;  // what pAdjacency points at
  ID3DXMesh* restMesh = nullptr;
  std::vector<D3DXATTRIBUTERANGE> attributeTable;
  std::vector<D3DXMATRIX*> boneMatrices;  // the combined matrix of each bone's frame
  // The bones' combined matrices the working mesh was last skinned with; empty until it is.
  std::vector<D3DXMATRIX> skinnedWith;

 private:
  ~D3DObjMeshContainer();
};

// Guards the object and container lists and every construction and teardown of both.
CriticalSection& MeshLock();

// The container list, under the mesh lock.
std::vector<D3DObjMeshContainer*>& MeshContainerList();

// The offset of the first element of that usage and index, or -1.
int32_t D3D_FindDeclElement(const D3DVERTEXELEMENT9* declaration, uint8_t usage,
                            uint8_t usageIndex);
// The same on the mesh's declaration; -1 when it cannot be read.
int32_t D3D_GetMeshElementOffset(ID3DXMesh* mesh, uint8_t usage, uint8_t usageIndex);
// Unless an element of the same usage and index is present, appends the element at the current
// vertex size. The array must have room for one more element.
HRESULT D3D_AddDeclElement(D3DVERTEXELEMENT9* declaration, const D3DVERTEXELEMENT9& element);

// Whether meshes are cloned through declarations (shaders usable) or through FVFs.
bool MeshShadersUsable();
// A clone of the mesh with its own options: through its declaration when shaders are usable, else
// through its FVF.
HRESULT CloneMeshAsIs(ID3DXMesh* mesh, ID3DXMesh** clone);
