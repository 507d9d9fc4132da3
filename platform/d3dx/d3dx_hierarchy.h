// The frame hierarchy of a model file: frames with their transforms and mesh containers, built through
// the caller's allocator, the caller's reader of the blocks the library does not know, and the
// animation controller of the file's animation sets.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>

#include "platform/d3dx/d3dx_anim.h"
#include "platform/d3dx/d3dx_mesh.h"
#include "platform/d3dx/d3dx_skin.h"
#include "platform/d3dx/xfile/x_file.h"

enum D3DXMESHDATATYPE : uint32_t {
  D3DXMESHTYPE_MESH = 1,
  D3DXMESHTYPE_PMESH = 2,
  D3DXMESHTYPE_PATCHMESH = 3,
};

struct D3DXMESHDATA {
  D3DXMESHDATATYPE Type;
  ID3DXMesh* pMesh;
};

// Effect instances are not read from model files here; containers get none.
struct D3DXEFFECTINSTANCE {
  char* pEffectFilename;
  uint32_t NumDefaults;
  void* pDefaults;
};

struct D3DXMESHCONTAINER {
  char* Name;
  D3DXMESHDATA MeshData;
  D3DXMATERIAL* pMaterials;
  D3DXEFFECTINSTANCE* pEffects;
  uint32_t NumMaterials;
  uint32_t* pAdjacency;
  ID3DXSkinInfo* pSkinInfo;
  D3DXMESHCONTAINER* pNextMeshContainer;
};

struct D3DXFRAME {
  char* Name;
  D3DXMATRIX TransformationMatrix;
  D3DXMESHCONTAINER* pMeshContainer;
  D3DXFRAME* pFrameSibling;
  D3DXFRAME* pFrameFirstChild;
};

// Makes and frees the caller's (usually extended) frame and container records. The loader hands
// CreateMeshContainer its mesh, materials and skin for the call only: the allocator keeps what it
// needs by taking references and copies.
class ID3DXAllocateHierarchy {
 public:
  virtual ~ID3DXAllocateHierarchy() = default;
  virtual HRESULT CreateFrame(const char* name, D3DXFRAME** newFrame) = 0;
  virtual HRESULT CreateMeshContainer(const char* name, const D3DXMESHDATA* meshData,
                                      const D3DXMATERIAL* materials,
                                      const D3DXEFFECTINSTANCE* effectInstances,
                                      uint32_t numMaterials, const uint32_t* adjacency,
                                      ID3DXSkinInfo* skinInfo,
                                      D3DXMESHCONTAINER** newMeshContainer) = 0;
  virtual HRESULT DestroyFrame(D3DXFRAME* frame) = 0;
  virtual HRESULT DestroyMeshContainer(D3DXMESHCONTAINER* meshContainer) = 0;
};

// A data object of a parsed model file as the user-data reader sees it: valid during the call only.
class ID3DXFileData {
 public:
  explicit ID3DXFileData(const platform::xfile::XDataObject& object) : object_(object) {}
  HRESULT GetType(GUID* type) const;
  // With name null, only the size (the bytes and a zero byte).
  HRESULT GetName(char* name, size_t* size) const;
  // The data bytes, laid out as the binary form lays them out.
  HRESULT Lock(size_t* size, const void** data) const;
  HRESULT Unlock() const { return S_OK; }
  HRESULT GetChildren(size_t* count) const;
  const platform::xfile::XDataObject& Object() const { return object_; }

 private:
  const platform::xfile::XDataObject& object_;
};

// Receives the blocks the loader does not know itself: top-level ones, a frame's children and a
// mesh's children (after the mesh's container was made). A failure code fails the load.
class ID3DXLoadUserData {
 public:
  virtual ~ID3DXLoadUserData() = default;
  virtual HRESULT LoadTopLevelData(ID3DXFileData* data) = 0;
  virtual HRESULT LoadFrameChildData(D3DXFRAME* frame, ID3DXFileData* data) = 0;
  virtual HRESULT LoadMeshChildData(D3DXMESHCONTAINER* meshContainer, ID3DXFileData* data) = 0;
};

// Reads a model file (text, binary or compressed) with the standard templates known. Several
// top-level frames become siblings; a top-level mesh gets an unnamed frame of its own. The
// controller (null when the file has no animation set) has two tracks, an output for every named
// frame, and set 0 on track 0. On failure everything made so far is given back to the allocator.
HRESULT D3DXLoadMeshHierarchyFromXInMemory(const void* memory, uint32_t size, uint32_t options,
                                           IDirect3DDevice9* device,
                                           ID3DXAllocateHierarchy* allocator,
                                           ID3DXLoadUserData* userData, D3DXFRAME** frameHierarchy,
                                           ID3DXAnimationController** animationController);

// Gives every frame and container of the tree back to the allocator, children and siblings first.
HRESULT D3DXFrameDestroy(D3DXFRAME* frameRoot, ID3DXAllocateHierarchy* allocator);
// Depth first: the frame, its children, then its siblings; names compared exactly.
D3DXFRAME* D3DXFrameFind(const D3DXFRAME* frameRoot, const char* name);
// Registers the transformation matrix of every named frame as the controller's output of that name.
HRESULT D3DXFrameRegisterNamedMatrices(D3DXFRAME* frameRoot, ID3DXAnimationController* controller);
uint32_t D3DXFrameNumNamedMatrices(const D3DXFRAME* frameRoot);
