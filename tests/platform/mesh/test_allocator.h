// An allocator for the loader's tests: records every frame and container it makes, keeps copies of
// what the loader hands over, and counts what is given back.
#pragma once

#include <string>
#include <vector>

#include "platform/d3dx/d3dx_hierarchy.h"

// Each create call builds a derived struct that owns the strings and arrays, points the inherited
// D3DX fields into it and hands out the base pointer; the destroy calls cast that pointer back and
// delete it. The mesh and the optional skin are shared, with one AddRef at creation matched by one
// Release at destruction. The counters move with these calls, so both read zero once everything
// made has been given back.
struct TestContainer : D3DXMESHCONTAINER {
  std::string name;
  std::vector<D3DXMATERIAL> materials;
  std::vector<std::string> textures;
  std::vector<uint32_t> adjacency;
};

struct TestFrame : D3DXFRAME {
  std::string name;
};

class TestAllocator : public ID3DXAllocateHierarchy {
 public:
  HRESULT CreateFrame(const char* name, D3DXFRAME** out) override {
    auto* f = new TestFrame{};
    f->name = name ? name : "";
    f->Name = f->name.data();
    D3DXMatrixIdentity(static_cast<D3DXMATRIX*>(&f->TransformationMatrix));
    ++frames;
    *out = f;
    return S_OK;
  }
  HRESULT CreateMeshContainer(const char* name, const D3DXMESHDATA* data,
                              const D3DXMATERIAL* materials, const D3DXEFFECTINSTANCE*,
                              uint32_t numMaterials, const uint32_t* adjacency, ID3DXSkinInfo* skin,
                              D3DXMESHCONTAINER** out) override {
    // Refuses before anything is allocated or referenced, so a failed call leaves nothing to
    // release and the count unchanged.
    if (failContainers) return E_FAIL;
    auto* c = new TestContainer{};
    c->name = name ? name : "";
    c->Name = c->name.data();
    c->MeshData = *data;
    data->pMesh->AddRef();
    c->materials.assign(materials, materials + numMaterials);
    for (auto& m : c->materials)
      c->textures.push_back(m.pTextureFilename ? m.pTextureFilename : "");
    // The copied materials still point at the caller's file names, so the pointers are cleared
    // once the loop above has copied the text.
    for (auto& m : c->materials) m.pTextureFilename = nullptr;
    c->pMaterials = c->materials.data();
    c->NumMaterials = numMaterials;
    // Three entries per face: a mesh of 12 faces reads 36 values.
    c->adjacency.assign(adjacency, adjacency + data->pMesh->GetNumFaces() * 3);
    c->pAdjacency = c->adjacency.data();
    c->pSkinInfo = skin;
    if (skin) skin->AddRef();
    ++containers;
    *out = c;
    return S_OK;
  }
  HRESULT DestroyFrame(D3DXFRAME* f) override {
    --frames;
    delete static_cast<TestFrame*>(f);
    return S_OK;
  }
  HRESULT DestroyMeshContainer(D3DXMESHCONTAINER* c) override {
    --containers;
    c->MeshData.pMesh->Release();
    if (c->pSkinInfo) c->pSkinInfo->Release();
    delete static_cast<TestContainer*>(c);
    return S_OK;
  }

  int frames = 0;      // alive
  int containers = 0;  // alive
  bool failContainers = false;
};
