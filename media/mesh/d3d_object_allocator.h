// `AllocateHierarchy`: the allocator the model loader builds a `D3DObject`'s frames and mesh
// containers through, with the material-name lists of the file being loaded.
#pragma once

#include <cstddef>
#include <string>
#include <vector>

#include "platform/d3dx/d3dx_hierarchy.h"

class D3DObject;

// The material names of one Mesh object of a file, in file order.
struct MaterialNameList {
  std::string meshName;
  std::vector<std::string> names;
};

class AllocateHierarchy : public ID3DXAllocateHierarchy {
 public:
  // `object` (may be null) places the textures and is the owner of the containers made.
  explicit AllocateHierarchy(D3DObject* object = nullptr) : object_(object) {}

  HRESULT CreateFrame(const char* name, D3DXFRAME** newFrame) override;
  HRESULT CreateMeshContainer(const char* name, const D3DXMESHDATA* meshData,
                              const D3DXMATERIAL* materials,
                              const D3DXEFFECTINSTANCE* effectInstances, uint32_t numMaterials,
                              const uint32_t* adjacency, ID3DXSkinInfo* skinInfo,
                              D3DXMESHCONTAINER** newMeshContainer) override;
  HRESULT DestroyFrame(D3DXFRAME* frame) override;
  HRESULT DestroyMeshContainer(D3DXMESHCONTAINER* meshContainer) override;

  // Pre-scan of the file for the material names of each mesh.
  HRESULT LoadMaterialNames(const void* bytes, size_t size);
  const std::vector<MaterialNameList>& MaterialNames() const { return materialNames_; }
  void FreeMaterialNames() { materialNames_.clear(); }

 private:
  D3DObject* object_;
  std::vector<MaterialNameList> materialNames_;
};

// The texture file name of a material and the material name it carries: "wall#stone.png" names the
// material "stone" and loads "wall.png"; "#stone.png" only names it. `materialName` is left alone
// when the name gives none.
void SplitTextureName(const char* textureFileName, std::string* textureName,
                      std::string* materialName);
