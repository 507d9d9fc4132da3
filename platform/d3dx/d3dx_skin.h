// Skin information of a mesh (bones by name, their offset matrices and the vertices each one moves)
// and skinning on the processor from a rest mesh into a working mesh of the same layout.
#pragma once

#include <cstdint>

#include "platform/d3dx/d3dx_mesh.h"

class ID3DXSkinInfo : public D3DUnknown {
 public:
  virtual uint32_t GetNumBones() = 0;
  virtual HRESULT SetBoneName(uint32_t bone, const char* name) = 0;
  virtual const char* GetBoneName(uint32_t bone) = 0;  // null outside the bones
  virtual HRESULT SetBoneOffsetMatrix(uint32_t bone, const D3DXMATRIX* offset) = 0;
  virtual D3DXMATRIX* GetBoneOffsetMatrix(uint32_t bone) = 0;  // null outside the bones
  // Replaces the bone's influences; vertices beyond the skin's vertex count are refused.
  virtual HRESULT SetBoneInfluence(uint32_t bone, uint32_t count, const uint32_t* vertices,
                                   const float* weights) = 0;
  virtual uint32_t GetNumBoneInfluences(uint32_t bone) = 0;
  virtual HRESULT GetBoneInfluence(uint32_t bone, uint32_t* vertices, float* weights) = 0;
  virtual HRESULT GetMaxVertexInfluences(uint32_t* maxPerVertex) = 0;

  // The layout of the meshes it skins.
  virtual HRESULT SetFVF(uint32_t fvf) = 0;
  virtual HRESULT SetDeclaration(const D3DVERTEXELEMENT9* declaration) = 0;
  virtual uint32_t GetFVF() = 0;
  virtual HRESULT GetDeclaration(D3DVERTEXELEMENT9 declaration[MAX_FVF_DECL_SIZE]) = 0;

  virtual HRESULT Clone(ID3DXSkinInfo** clone) = 0;

  // destination position = sum over the vertex's bones of weight x (source position x bone matrix);
  // normals the same with the inverse-transposed matrices (the bone matrices when those are null),
  // without translation. A vertex no bone moves keeps its source position and normal; every other
  // byte of the destination is left as it is. Both buffers hold the skin's vertex count in its layout.
  virtual HRESULT UpdateSkinnedMesh(const D3DXMATRIX* boneTransforms,
                                    const D3DXMATRIX* boneInvTransposeTransforms,
                                    const void* source, void* destination) = 0;
};

HRESULT D3DXCreateSkinInfoFVF(uint32_t numVertices, uint32_t fvf, uint32_t numBones,
                              ID3DXSkinInfo** skin);
HRESULT D3DXCreateSkinInfo(uint32_t numVertices, const D3DVERTEXELEMENT9* declaration,
                           uint32_t numBones, ID3DXSkinInfo** skin);
