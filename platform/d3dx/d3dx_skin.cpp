// The skin: bones with names, offset matrices and influences, and the processor skinning loop over
// a vertex-major copy of the influences that is rebuilt whenever they change.
#include "platform/d3dx/d3dx_skin.h"

#include <algorithm>
#include <cstring>
#include <string>
#include <vector>

namespace {

// vertices and weights run in parallel: entry i of both is one influence. The named flag lets
// GetBoneName return null for a bone that was never named, as distinct from one named with an
// empty string.
struct Bone {
  std::string name;
  bool named = false;
  D3DXMATRIX offset;
  std::vector<uint32_t> vertices;
  std::vector<float> weights;
};

struct Influence {
  uint32_t bone;
  float weight;
};

// Influences are stored by bone, as callers set them, while skinning needs them by vertex.
// SetBoneInfluence only marks the vertex table as stale; GetMaxVertexInfluences and
// UpdateSkinnedMesh call BuildTable before they read it.
class CD3DXSkinInfo final : public ID3DXSkinInfo {
 public:
  CD3DXSkinInfo(uint32_t vertices, const D3DVERTEXELEMENT9* declaration, uint32_t bones)
      : vertices_(vertices), bones_(bones) {
    // A bone whose offset is never set has the identity, not leftover values.
    for (Bone& b : bones_) D3DXMatrixIdentity(&b.offset);
    SetLayout(declaration);
  }

  uint32_t GetNumBones() override { return static_cast<uint32_t>(bones_.size()); }
  HRESULT SetBoneName(uint32_t bone, const char* name) override {
    if (bone >= bones_.size() || !name) return D3DERR_INVALIDCALL;
    bones_[bone].name = name;
    bones_[bone].named = true;
    return D3D_OK;
  }
  const char* GetBoneName(uint32_t bone) override {
    // The pointer leads into the bone's own string, so it holds only until the bone is renamed or
    // the skin goes away.
    return bone < bones_.size() && bones_[bone].named ? bones_[bone].name.c_str() : nullptr;
  }
  HRESULT SetBoneOffsetMatrix(uint32_t bone, const D3DXMATRIX* offset) override {
    if (bone >= bones_.size() || !offset) return D3DERR_INVALIDCALL;
    bones_[bone].offset = *offset;
    return D3D_OK;
  }
  D3DXMATRIX* GetBoneOffsetMatrix(uint32_t bone) override {
    // This is the stored matrix itself, not a copy: a write through the pointer changes the bone.
    return bone < bones_.size() ? &bones_[bone].offset : nullptr;
  }
  HRESULT SetBoneInfluence(uint32_t bone, uint32_t count, const uint32_t* vertices,
                           const float* weights) override {
    if (bone >= bones_.size() || (count > 0 && (!vertices || !weights))) return D3DERR_INVALIDCALL;
    // Every index is checked before anything is stored, so a refused call leaves the old
    // influences whole. BuildTable relies on this check, since it indexes its arrays by these
    // values. A count of 0 passes and clears the bone.
    for (uint32_t i = 0; i < count; ++i)
      if (vertices[i] >= vertices_) return D3DERR_INVALIDCALL;
    bones_[bone].vertices.assign(vertices, vertices + count);
    bones_[bone].weights.assign(weights, weights + count);
    tableDirty_ = true;
    return D3D_OK;
  }
  uint32_t GetNumBoneInfluences(uint32_t bone) override {
    return bone < bones_.size() ? static_cast<uint32_t>(bones_[bone].vertices.size()) : 0;
  }
  HRESULT GetBoneInfluence(uint32_t bone, uint32_t* vertices, float* weights) override {
    if (bone >= bones_.size() || !vertices || !weights) return D3DERR_INVALIDCALL;
    // Nothing tells this method how large the caller's arrays are: each must have room for
    // GetNumBoneInfluences entries.
    std::copy(bones_[bone].vertices.begin(), bones_[bone].vertices.end(), vertices);
    std::copy(bones_[bone].weights.begin(), bones_[bone].weights.end(), weights);
    return D3D_OK;
  }
  HRESULT GetMaxVertexInfluences(uint32_t* maxPerVertex) override {
    if (!maxPerVertex) return D3DERR_INVALIDCALL;
    BuildTable();
    uint32_t most = 0;
    // The gap between neighbouring starts is the vertex's number of influences. A vertex listed
    // twice by one bone counts twice.
    for (uint32_t v = 0; v < vertices_; ++v) most = std::max(most, start_[v + 1] - start_[v]);
    *maxPerVertex = most;
    return D3D_OK;
  }

  HRESULT SetFVF(uint32_t fvf) override {
    D3DVERTEXELEMENT9 declaration[MAX_FVF_DECL_SIZE];
    if (FAILED(D3DXDeclaratorFromFVF(fvf, declaration))) return D3DERR_INVALIDCALL;
    return SetDeclaration(declaration);
  }
  HRESULT SetDeclaration(const D3DVERTEXELEMENT9* declaration) override {
    if (!declaration || D3DXGetDeclLength(declaration) >= MAXD3DDECLLENGTH)
      return D3DERR_INVALIDCALL;
    // Only the layout changes. Bones and influences stay, and the vertex table holds no offsets,
    // so it need not be rebuilt.
    SetLayout(declaration);
    return D3D_OK;
  }
  uint32_t GetFVF() override {
    uint32_t fvf = 0;
    return SUCCEEDED(D3DXFVFFromDeclarator(declaration_.data(), &fvf)) ? fvf : 0;
  }
  HRESULT GetDeclaration(D3DVERTEXELEMENT9 declaration[MAX_FVF_DECL_SIZE]) override {
    if (!declaration) return D3DERR_INVALIDCALL;
    // The stored declaration carries its end marker, so the caller receives a terminated array.
    std::copy(declaration_.begin(), declaration_.end(), declaration);
    return D3D_OK;
  }

  HRESULT Clone(ID3DXSkinInfo** clone) override {
    if (!clone) return D3DERR_INVALIDCALL;
    // The copy starts without bones and then takes the whole bone list, names and offsets
    // included. The vertex table is not copied; the clone builds its own when it first needs it.
    auto* copy = new CD3DXSkinInfo(vertices_, declaration_.data(), 0);
    copy->bones_ = bones_;
    copy->tableDirty_ = true;
    *clone = copy;
    return D3D_OK;
  }

  HRESULT UpdateSkinnedMesh(const D3DXMATRIX* boneTransforms,
                            const D3DXMATRIX* boneInvTransposeTransforms, const void* source,
                            void* destination) override;

 private:
  // Derives the stride and the two offsets that skinning uses. Only FLOAT3 elements of stream 0
  // with usage index 0 count, and the first match wins. With a position at 0, a normal at 12 and
  // two texture floats at 24, position_ is 0, normal_ is 12 and stride_ is 32. An offset of -1
  // means the element is absent.
  void SetLayout(const D3DVERTEXELEMENT9* declaration) {
    const uint32_t n = declaration ? D3DXGetDeclLength(declaration) : 0;
    declaration_.assign(declaration, declaration + n);
    declaration_.push_back(D3DDECL_END());
    stride_ = declaration ? D3DXGetDeclVertexSize(declaration, 0) : 0;
    position_ = normal_ = -1;
    for (uint32_t i = 0; i < n; ++i) {
      const D3DVERTEXELEMENT9& e = declaration[i];
      if (e.Stream != 0 || e.UsageIndex != 0 || e.Type != D3DDECLTYPE_FLOAT3) continue;
      if (e.Usage == D3DDECLUSAGE_POSITION && position_ < 0) position_ = e.Offset;
      if (e.Usage == D3DDECLUSAGE_NORMAL && normal_ < 0) normal_ = e.Offset;
    }
  }

  // Influences by vertex: start_[v]..start_[v + 1] in influences_.
  void BuildTable() {
    if (!tableDirty_) return;
    // A counting sort in three passes: count, sum, place. Take three vertices, with bone 0 moving
    // 0 and 2 and bone 1 moving 2. The counts, stored one slot up, are 0, 1, 0, 2 and sum to
    // starts of 0, 1, 1, 3. Vertex 1 has an empty range and vertex 2 owns entries 1 and 2.
    start_.assign(vertices_ + 1, 0);
    for (const Bone& b : bones_)
      for (uint32_t v : b.vertices) ++start_[v + 1];
    for (uint32_t v = 0; v < vertices_; ++v) start_[v + 1] += start_[v];
    influences_.resize(start_[vertices_]);
    // A separate write position for each vertex, because start_ must keep the beginnings of the
    // ranges.
    std::vector<uint32_t> fill(start_.begin(), start_.end() - 1);
    for (uint32_t bone = 0; bone < bones_.size(); ++bone)
      for (size_t i = 0; i < bones_[bone].vertices.size(); ++i)
        influences_[fill[bones_[bone].vertices[i]]++] = {bone, bones_[bone].weights[i]};
    tableDirty_ = false;
  }

  uint32_t vertices_;
  std::vector<Bone> bones_;
  std::vector<D3DVERTEXELEMENT9> declaration_;
  uint32_t stride_ = 0;
  int position_ = -1;
  int normal_ = -1;
  bool tableDirty_ = true;
  std::vector<uint32_t> start_;
  std::vector<Influence> influences_;
};

// The top three columns of a weighted sum of matrices: enough for points and directions.
struct Blend {
  float m[4][3];
};

// Weights are used as given and not scaled to sum to 1, so weights that sum to less shrink the
// result towards the origin.
inline void Accumulate(Blend& b, const D3DXMATRIX& m, float w) {
  for (int r = 0; r < 4; ++r)
    for (int c = 0; c < 3; ++c) b.m[r][c] += w * m.m[r][c];
}

// Row-vector convention: the fourth row is the translation, added whole because its weights are
// already in the sum.
inline void D3dxSkinTransformPoint(const Blend& b, const float* in, float* out) {
  for (int c = 0; c < 3; ++c)
    out[c] = in[0] * b.m[0][c] + in[1] * b.m[1][c] + in[2] * b.m[2][c] + b.m[3][c];
}

inline void D3dxSkinTransformDirection(const Blend& b, const float* in, float* out) {
  for (int c = 0; c < 3; ++c) out[c] = in[0] * b.m[0][c] + in[1] * b.m[1][c] + in[2] * b.m[2][c];
}

HRESULT CD3DXSkinInfo::UpdateSkinnedMesh(const D3DXMATRIX* boneTransforms,
                                         const D3DXMATRIX* boneInvTransposeTransforms,
                                         const void* source, void* destination) {
  if (!boneTransforms || !source || !destination || position_ < 0) return D3DERR_INVALIDCALL;
  BuildTable();
  // From here on, equal pointers mean that normals use the bone matrices, which the loop tests to
  // save a second sum.
  const D3DXMATRIX* normalTransforms =
      boneInvTransposeTransforms ? boneInvTransposeTransforms : boneTransforms;
  const auto* src = static_cast<const uint8_t*>(source);
  auto* dst = static_cast<uint8_t*>(destination);
  for (uint32_t v = 0; v < vertices_; ++v) {
    const uint8_t* in = src + static_cast<size_t>(v) * stride_;
    uint8_t* out = dst + static_cast<size_t>(v) * stride_;
    const uint32_t first = start_[v], last = start_[v + 1];
    // Without this case the blend would stay all zero and put the vertex at the origin.
    if (first == last) {
      std::memcpy(out + position_, in + position_, 12);
      if (normal_ >= 0) std::memcpy(out + normal_, in + normal_, 12);
      continue;
    }
    Blend points{};
    for (uint32_t i = first; i < last; ++i)
      Accumulate(points, boneTransforms[influences_[i].bone], influences_[i].weight);
    // Going through local arrays avoids assuming that the vertex bytes are aligned for floats.
    float p[3], q[3];
    std::memcpy(p, in + position_, 12);
    D3dxSkinTransformPoint(points, p, q);
    std::memcpy(out + position_, q, 12);
    if (normal_ < 0) continue;
    Blend directions{};
    if (normalTransforms == boneTransforms) {
      directions = points;
    } else {
      for (uint32_t i = first; i < last; ++i)
        Accumulate(directions, normalTransforms[influences_[i].bone], influences_[i].weight);
    }
    std::memcpy(p, in + normal_, 12);
    // The normal is not brought back to unit length, so scale in the matrices, or blending bones
    // that turn differently, shows in its length.
    D3dxSkinTransformDirection(directions, p, q);
    std::memcpy(out + normal_, q, 12);
  }
  return D3D_OK;
}

}  // namespace

HRESULT D3DXCreateSkinInfo(uint32_t numVertices, const D3DVERTEXELEMENT9* declaration,
                           uint32_t numBones, ID3DXSkinInfo** skin) {
  if (!skin || !declaration || D3DXGetDeclLength(declaration) >= MAXD3DDECLLENGTH)
    return D3DERR_INVALIDCALL;
  *skin = new CD3DXSkinInfo(numVertices, declaration, numBones);
  return D3D_OK;
}

HRESULT D3DXCreateSkinInfoFVF(uint32_t numVertices, uint32_t fvf, uint32_t numBones,
                              ID3DXSkinInfo** skin) {
  D3DVERTEXELEMENT9 declaration[MAX_FVF_DECL_SIZE];
  if (FAILED(D3DXDeclaratorFromFVF(fvf, declaration))) return D3DERR_INVALIDCALL;
  return D3DXCreateSkinInfo(numVertices, declaration, numBones, skin);
}
