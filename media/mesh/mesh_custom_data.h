// The game's own blocks in model files: a mesh's material names, the model's base transform and the
// events of each animation set, read into the `D3DObject` being loaded and its containers.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "platform/d3dx/d3dx_hierarchy.h"

class D3DObject;

// The base transform of a `ModelTransform` block: S x Ry x Rx x Rz x T from scale, rotation in
// degrees and translation. False when the block is shorter than its nine floats.
bool ModelTransformFromBlock(const uint8_t* data, size_t size, D3DXMATRIX* out);

// Replaces names[i] by the block's i-th string for every i below both counts whose string lies
// whole inside the block. False (names untouched) for a block of 3 bytes or less.
bool ApplyMaterialNameBlock(const uint8_t* data, size_t size, std::vector<std::string>* names);

// The reader of the game's blocks for one load.
class D3DObjLoadUserData : public ID3DXLoadUserData {
 public:
  explicit D3DObjLoadUserData(D3DObject* object) : object_(object) {}
  HRESULT LoadTopLevelData(ID3DXFileData* data) override;
  HRESULT LoadFrameChildData(D3DXFRAME* frame, ID3DXFileData* data) override;
  HRESULT LoadMeshChildData(D3DXMESHCONTAINER* meshContainer, ID3DXFileData* data) override;

 private:
  D3DObject* object_;
};
