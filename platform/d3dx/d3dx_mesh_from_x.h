// Builds a mesh, its materials, adjacency and skin from a Mesh object of a parsed model file.
#pragma once

#include <string>
#include <vector>

#include "platform/d3dx/d3dx_mesh.h"
#include "platform/d3dx/d3dx_skin.h"
#include "platform/d3dx/xfile/x_file.h"

struct XMeshParts {
  ID3DXMesh* mesh = nullptr;      // one reference, released by the destructor
  ID3DXSkinInfo* skin = nullptr;  // null without skin weights
  std::vector<D3DXMATERIAL> materials;
  std::vector<std::string> textureNames;  // what the materials' texture file names point into
  std::vector<uint32_t> adjacency;        // three words per face

  XMeshParts() = default;
  XMeshParts(const XMeshParts&) = delete;
  XMeshParts& operator=(const XMeshParts&) = delete;
  ~XMeshParts();
};

// Polygons become triangle fans; a vertex whose corners have different normals is split, and the
// copies share its texture coordinates, colour and bone influences. Faces are sorted by material,
// with the attribute table made. S_FALSE for a mesh without faces (nothing to build); E_FAIL, with
// a reason, when a count or an index does not fit the file.
HRESULT BuildMeshFromX(const platform::xfile::XDataObject& meshObject, uint32_t options,
                       IDirect3DDevice9* device, XMeshParts* out, std::string* reason);
