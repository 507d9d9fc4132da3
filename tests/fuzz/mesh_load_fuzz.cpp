// Fuzzes the frame-hierarchy loader over any model file bytes (text, binary and compressed forms):
// a file must load or be refused without a fault, a loaded tree must be walkable and skinnable,
// and every frame and container must be given back.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "platform/d3dx/d3dx_hierarchy.h"

namespace {

// Counts the frames and containers handed to the loader: each create adds one to alive and each
// destroy takes one away, so any figure but zero at the end means a leak or a double destroy.
class Allocator : public ID3DXAllocateHierarchy {
 public:
  HRESULT CreateFrame(const char* name, D3DXFRAME** out) override {
    auto* f = new D3DXFRAME{};
    // A missing name becomes an empty string. The copy comes from strdup, so DestroyFrame gives it
    // back with free, while the frame itself goes with delete.
    f->Name = strdup(name ? name : "");
    // The braces above leave the matrix all zero, which would collapse whatever it transforms;
    // identity leaves it in place.
    D3DXMatrixIdentity(static_cast<D3DXMATRIX*>(&f->TransformationMatrix));
    ++alive;
    *out = f;
    return S_OK;
  }
  HRESULT CreateMeshContainer(const char* name, const D3DXMESHDATA* data,
                              const D3DXMATERIAL* materials, const D3DXEFFECTINSTANCE*,
                              uint32_t numMaterials, const uint32_t* adjacency, ID3DXSkinInfo* skin,
                              D3DXMESHCONTAINER** out) override {
    auto* c = new D3DXMESHCONTAINER{};
    c->Name = strdup(name ? name : "");
    c->MeshData = *data;
    // Copying MeshData copies only the pointer, so the container takes its own reference here and
    // DestroyMeshContainer releases it.
    data->pMesh->AddRef();
    // Touch everything handed over, as an allocator copies it.
    volatile size_t sum = 0;
    for (uint32_t m = 0; m < numMaterials; ++m)
      if (materials[m].pTextureFilename) sum = sum + std::strlen(materials[m].pTextureFilename);
    // Adjacency has three entries per face: a mesh of 2 faces reads entries 0 to 5.
    for (uint32_t i = 0; i < data->pMesh->GetNumFaces() * 3; ++i) sum = sum + adjacency[i];
    c->pSkinInfo = skin;
    // An unskinned mesh comes with a null skin, so both this and the matching release test for it.
    if (skin) skin->AddRef();
    ++alive;
    *out = c;
    return S_OK;
  }
  HRESULT DestroyFrame(D3DXFRAME* f) override {
    --alive;
    std::free(f->Name);
    delete f;
    return S_OK;
  }
  HRESULT DestroyMeshContainer(D3DXMESHCONTAINER* c) override {
    --alive;
    c->MeshData.pMesh->Release();
    if (c->pSkinInfo) c->pSkinInfo->Release();
    std::free(c->Name);
    delete c;
    return S_OK;
  }
  int alive = 0;
};

class UserData : public ID3DXLoadUserData {
 public:
  HRESULT LoadTopLevelData(ID3DXFileData* d) override { return Touch(d); }
  HRESULT LoadFrameChildData(D3DXFRAME*, ID3DXFileData* d) override { return Touch(d); }
  HRESULT LoadMeshChildData(D3DXMESHCONTAINER*, ID3DXFileData* d) override { return Touch(d); }

 private:
  // Reads the last byte of the locked data, so a reported size larger than the buffer shows as a
  // bad read. With a size of 5 it reads byte 4; with 0 it reads nothing.
  static HRESULT Touch(ID3DXFileData* d) {
    size_t size = 0;
    const void* bytes = nullptr;
    d->Lock(&size, &bytes);
    volatile uint8_t last = size ? static_cast<const uint8_t*>(bytes)[size - 1] : 0;
    (void)last;
    return S_OK;
  }
};

// Skins every skinned container with identity bones into a copy of its mesh.
void SkinAll(D3DXFRAME* frame) {
  // Siblings are walked by the loop and children by recursion, so stack use follows the depth of
  // the tree; a null frame ends the walk at once.
  for (; frame; frame = frame->pFrameSibling) {
    for (D3DXMESHCONTAINER* c = frame->pMeshContainer; c; c = c->pNextMeshContainer) {
      if (!c->pSkinInfo) continue;
      std::vector<D3DXMATRIX> bones(c->pSkinInfo->GetNumBones());
      for (D3DXMATRIX& m : bones) D3DXMatrixIdentity(&m);
      ID3DXMesh* work = nullptr;
      // Cloning with the mesh's own options and vertex format gives the skinning a target of the
      // same layout as its source.
      if (FAILED(c->MeshData.pMesh->CloneMeshFVF(c->MeshData.pMesh->GetOptions(),
                                                 c->MeshData.pMesh->GetFVF(), nullptr, &work)))
        std::abort();
      void* src = nullptr;
      void* dst = nullptr;
      c->MeshData.pMesh->LockVertexBuffer(D3DLOCK_READONLY, &src);
      work->LockVertexBuffer(0, &dst);
      // A skin without bones passes null, since data() of an empty vector need not be null.
      c->pSkinInfo->UpdateSkinnedMesh(bones.empty() ? nullptr : bones.data(), nullptr, src, dst);
      work->Release();
    }
    SkinAll(frame->pFrameFirstChild);
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  // Whole files as they come; anything else is a body behind a header the first byte picks.
  std::vector<uint8_t> file;
  if (size >= 4 && std::memcmp(data, "xof ", 4) == 0) {
    file.assign(data, data + size);
  } else if (size > 0) {
    static const char* const kHeaders[] = {"xof 0303txt 0032", "xof 0303bin 0032",
                                           "xof 0303tzip0032", "xof 0303bzip0032"};
    // A first byte of 6 gives 6 % 4 = 2, the tzip header.
    const char* header = kHeaders[data[0] % 4];
    // Each header is exactly 16 characters, so its terminating zero stays out of the file. The
    // choosing byte is left out of the body as well.
    file.assign(header, header + 16);
    file.insert(file.end(), data + 1, data + size);
  }
  if (file.empty()) return 0;
  Allocator allocator;
  UserData user;
  D3DXFRAME* root = nullptr;
  ID3DXAnimationController* controller = nullptr;
  const HRESULT hr =
      D3DXLoadMeshHierarchyFromXInMemory(file.data(), static_cast<uint32_t>(file.size()), 0,
                                         nullptr, &allocator, &user, &root, &controller);
  if (SUCCEEDED(hr)) {
    SkinAll(root);
    // A file without animation gives no controller. Advancing writes to the frames' matrices, so
    // it must come before the tree is destroyed.
    if (controller) {
      controller->AdvanceTime(0.05, nullptr);
      controller->Release();
    }
    D3DXFrameDestroy(root, &allocator);
  }
  // Checked after a refusal too: a loader that fails midway must itself destroy what it had
  // created.
  if (allocator.alive != 0) std::abort();
  return 0;
}
