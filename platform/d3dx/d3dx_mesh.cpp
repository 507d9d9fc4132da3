// The mesh: vertices, indices and face attributes in processor memory, its layout, clones, the
// attribute table, adjacency and drawing one subset through the device.
#include "platform/d3dx/d3dx_mesh.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstring>
#include <limits>
#include <map>
#include <numeric>
#include <utility>

namespace {

// Holds the one hook slot shared by the setter and DrawSubset. As a function-local static it is
// built on first use, and it starts empty, which DrawSubset takes to mean drawing through the
// device.
D3DXSubsetDrawHook& DrawHook() {
  static D3DXSubsetDrawHook hook;
  return hook;
}

// The device's own way: the layout, then the triangles straight from processor memory.
HRESULT DrawThroughDevice(const D3DXSubsetDraw& d) {
  // A mesh may be created without a device. Only this path needs one; a hook is called either way.
  if (!d.device) return D3DERR_INVALIDCALL;
  HRESULT hr = D3D_OK;
  // An fvf of 0 means no FVF code expresses the layout, so a declaration object is built for this
  // one draw.
  if (d.fvf != 0) {
    hr = d.device->SetFVF(d.fvf);
  } else {
    IDirect3DVertexDeclaration9* decl = nullptr;
    hr = d.device->CreateVertexDeclaration(d.declaration, &decl);
    if (SUCCEEDED(hr)) {
      hr = d.device->SetVertexDeclaration(decl);
      // Gives back the reference from CreateVertexDeclaration whether or not the set succeeded, so
      // repeated draws don't pile up objects.
      decl->Release();
    }
  }
  if (FAILED(hr)) return hr;
  // The indices count from the start of d.vertices and are not rebased; minIndex and numVertices
  // just tell the device which vertices the triangles touch.
  return d.device->DrawIndexedPrimitiveUP(D3DPT_TRIANGLELIST, d.minIndex, d.numVertices,
                                          d.primitiveCount, d.indices, d.indexFormat, d.vertices,
                                          d.stride);
}

// A mesh held in plain byte vectors. Face count, vertex count and options stay fixed after
// construction, so the buffer sizes do too. SortByAttribute replaces the index and attribute
// storage, so pointers locked before it must be fetched again.
class CD3DXMesh final : public ID3DXMesh {
 public:
  // Checks nothing itself: D3DXCreateMesh and CloneMesh validate the layout and the 16-bit vertex
  // limit first.
  CD3DXMesh(uint32_t faces, uint32_t vertices, uint32_t options,
            const D3DVERTEXELEMENT9* declaration, IDirect3DDevice9* device)
      : faces_(faces), vertices_(vertices), options_(options), device_(device) {
    // Has to come before the vertex bytes are sized, because it sets stride_.
    SetLayout(declaration);
    vertexBytes_.assign(static_cast<size_t>(vertices) * stride_, 0);
    // 12 faces take 12 * 3 * 2 = 72 bytes with 16-bit indices and 144 with 32-bit ones.
    indexBytes_.assign(static_cast<size_t>(faces) * 3 * IndexSize(), 0);
    attributes_.assign(faces, 0);
    if (device_) device_->AddRef();
  }
  ~CD3DXMesh() override {
    if (device_) device_->Release();
  }

  uint32_t GetNumFaces() override { return faces_; }
  uint32_t GetNumVertices() override { return vertices_; }
  uint32_t GetFVF() override { return fvf_; }
  HRESULT GetDeclaration(D3DVERTEXELEMENT9 declaration[MAX_FVF_DECL_SIZE]) override {
    if (!declaration) return D3DERR_INVALIDCALL;
    // The end marker is stored in declaration_ and is copied along with the elements.
    std::copy(declaration_.begin(), declaration_.end(), declaration);
    return D3D_OK;
  }
  uint32_t GetNumBytesPerVertex() override { return stride_; }
  uint32_t GetOptions() override { return options_; }
  HRESULT GetDevice(IDirect3DDevice9** device) override {
    if (!device || !device_) return D3DERR_INVALIDCALL;
    // The caller receives a reference of its own and has to release it.
    device_->AddRef();
    *device = device_;
    return D3D_OK;
  }

  // Relabels the existing vertex bytes without moving or converting them, which is why the new
  // layout must have exactly the old stride.
  HRESULT UpdateSemantics(const D3DVERTEXELEMENT9* declaration) override {
    if (!ValidLayout(declaration) || D3DXGetDeclVertexSize(declaration, 0) != stride_)
      return D3DERR_INVALIDCALL;
    SetLayout(declaration);
    return D3D_OK;
  }

  HRESULT CloneMeshFVF(uint32_t options, uint32_t fvf, IDirect3DDevice9* device,
                       ID3DXMesh** clone) override {
    D3DVERTEXELEMENT9 declaration[MAX_FVF_DECL_SIZE];
    if (FAILED(D3DXDeclaratorFromFVF(fvf, declaration))) return D3DERR_INVALIDCALL;
    return CloneMesh(options, declaration, device, clone);
  }

  HRESULT CloneMesh(uint32_t options, const D3DVERTEXELEMENT9* declaration,
                    IDirect3DDevice9* device, ID3DXMesh** clone) override {
    if (!clone || !ValidLayout(declaration)) return D3DERR_INVALIDCALL;
    // 16-bit indices reach 0 to 65535, so 65536 vertices (0x10000) still fit and one more does
    // not.
    if (!(options & D3DXMESH_32BIT) && vertices_ > 0x10000) return D3DERR_INVALIDCALL;
    // A null device means the clone shares this mesh's device; the constructor takes the clone's
    // own reference.
    auto* copy = new CD3DXMesh(faces_, vertices_, options, declaration, device ? device : device_);
    copy->CopyVerticesFrom(*this);
    copy->CopyIndicesFrom(*this);
    copy->attributes_ = attributes_;
    // The table stays true for the clone, since neither faces nor vertices are renumbered.
    copy->table_ = table_;
    *clone = copy;
    return D3D_OK;
  }

  // The flags are ignored and the pointer leads straight into the mesh's storage, so writes count
  // at once and unlocking has nothing to do. Writing indices or attributes does not refresh
  // table_.
  HRESULT LockVertexBuffer(uint32_t, void** data) override { return Hand(vertexBytes_, data); }
  HRESULT UnlockVertexBuffer() override { return D3D_OK; }
  HRESULT LockIndexBuffer(uint32_t, void** data) override { return Hand(indexBytes_, data); }
  HRESULT UnlockIndexBuffer() override { return D3D_OK; }
  HRESULT LockAttributeBuffer(uint32_t, uint32_t** data) override {
    if (!data) return D3DERR_INVALIDCALL;
    *data = attributes_.data();
    return D3D_OK;
  }
  HRESULT UnlockAttributeBuffer() override { return D3D_OK; }

  HRESULT GetAttributeTable(D3DXATTRIBUTERANGE* table, uint32_t* size) override {
    // Callers can ask for the size first with a null table, then call again with an array. That
    // array must hold every range, as *size is written but not read.
    if (size && !table) {
      *size = static_cast<uint32_t>(table_.size());
      return D3D_OK;
    }
    if (!table) return D3DERR_INVALIDCALL;
    std::copy(table_.begin(), table_.end(), table);
    if (size) *size = static_cast<uint32_t>(table_.size());
    return D3D_OK;
  }

  HRESULT SetAttributeTable(const D3DXATTRIBUTERANGE* table, uint32_t size) override {
    if (size > 0 && !table) return D3DERR_INVALIDCALL;
    for (uint32_t i = 0; i < size; ++i) {
      const D3DXATTRIBUTERANGE& r = table[i];
      // Comparing the count with what remains after the start avoids a sum that could wrap: with
      // 12 faces, FaceStart 10 leaves room for 2. The test of the start comes first so that the
      // subtraction cannot go below zero.
      if (r.FaceStart > faces_ || r.FaceCount > faces_ - r.FaceStart || r.VertexStart > vertices_ ||
          r.VertexCount > vertices_ - r.VertexStart)
        return D3DERR_INVALIDCALL;
    }
    // Reached only when every range has passed, so a rejected call keeps the old table. A size of
    // 0 empties it, and DrawSubset then gathers faces by attribute.
    table_.assign(table, table + size);
    return D3D_OK;
  }

  // Sorts a list of face numbers, then rebuilds indices and attributes in that order; vertices
  // stay put. order[new] is the old face: attributes {1, 0, 1} give order {1, 0, 2} and attributes
  // {0, 1, 1}. The stable sort keeps faces of equal attribute in their former order.
  HRESULT SortByAttribute(std::vector<uint32_t>* faceRemap) override {
    std::vector<uint32_t> order(faces_);
    std::iota(order.begin(), order.end(), 0u);
    std::stable_sort(order.begin(), order.end(),
                     [this](uint32_t a, uint32_t b) { return attributes_[a] < attributes_[b]; });
    std::vector<uint8_t> indices(indexBytes_.size());
    std::vector<uint32_t> attributes(faces_);
    const size_t faceBytes = 3 * IndexSize();
    for (uint32_t f = 0; f < faces_; ++f) {
      std::memcpy(indices.data() + f * faceBytes, indexBytes_.data() + order[f] * faceBytes,
                  faceBytes);
      attributes[f] = attributes_[order[f]];
    }
    indexBytes_.swap(indices);
    attributes_.swap(attributes);
    // Reads the members, so it must follow both swaps.
    BuildTable();
    if (faceRemap) *faceRemap = std::move(order);
    return D3D_OK;
  }

  HRESULT GenerateAdjacency(float epsilon, uint32_t* adjacency) override;

  HRESULT DrawSubset(uint32_t attribId) override;

  // Friends of the clone.
  uint32_t Index(size_t i) const {
    // i counts corners, face * 3 + corner, and is not range checked. Either width comes back as 32
    // bits, and memcpy reads the value out of raw bytes without alignment or aliasing trouble.
    if (IndexSize() == 4) {
      uint32_t v = 0;
      std::memcpy(&v, indexBytes_.data() + i * 4, 4);
      return v;
    }
    uint16_t v = 0;
    std::memcpy(&v, indexBytes_.data() + i * 2, 2);
    return v;
  }

 private:
  size_t IndexSize() const { return (options_ & D3DXMESH_32BIT) ? 4 : 2; }

  static bool ValidLayout(const D3DVERTEXELEMENT9* declaration) {
    if (!declaration) return false;
    const uint32_t n = D3DXGetDeclLength(declaration);
    if (n >= MAXD3DDECLLENGTH) return false;
    for (uint32_t i = 0; i < n; ++i)
      if (declaration[i].Stream != 0 || D3DXGetDeclTypeSize(declaration[i].Type) == 0) return false;
    // Turns away a declaration with no elements, which would give a stride of 0.
    return D3DXGetDeclVertexSize(declaration, 0) > 0;
  }

  // Sets declaration_, stride_ and fvf_ together so they describe the same layout. The length
  // leaves out the end marker, hence the one appended here.
  void SetLayout(const D3DVERTEXELEMENT9* declaration) {
    const uint32_t n = D3DXGetDeclLength(declaration);
    declaration_.assign(declaration, declaration + n);
    declaration_.push_back(D3DDECL_END());
    stride_ = D3DXGetDeclVertexSize(declaration, 0);
    if (FAILED(D3DXFVFFromDeclarator(declaration, &fvf_))) fvf_ = 0;
  }

  static HRESULT Hand(std::vector<uint8_t>& bytes, void** data) {
    if (!data) return D3DERR_INVALIDCALL;
    *data = bytes.data();
    return D3D_OK;
  }

  // Matches elements by usage, usage index and type, whatever their offsets. Going from position,
  // normal, texture coordinates (offsets 0, 12, 24) to position, texture coordinates (0, 12) moves
  // the latter from 24 to 12 and drops the normal. Elements without a match, including those whose
  // type differs, keep the zeros from the constructor.
  void CopyVerticesFrom(const CD3DXMesh& from) {
    for (const D3DVERTEXELEMENT9& e : declaration_) {
      if (e.Stream == 0xFF) break;
      const D3DVERTEXELEMENT9* match = nullptr;
      for (const D3DVERTEXELEMENT9& s : from.declaration_)
        if (s.Stream != 0xFF && s.Usage == e.Usage && s.UsageIndex == e.UsageIndex &&
            s.Type == e.Type)
          match = &s;
      if (!match) continue;
      const size_t size = D3DXGetDeclTypeSize(e.Type);
      for (uint32_t v = 0; v < vertices_; ++v)
        std::memcpy(vertexBytes_.data() + v * stride_ + e.Offset,
                    from.vertexBytes_.data() + v * from.stride_ + match->Offset, size);
    }
  }

  void CopyIndicesFrom(const CD3DXMesh& from) {
    const size_t n = static_cast<size_t>(faces_) * 3;
    for (size_t i = 0; i < n; ++i) {
      // Goes through a 32-bit value because the two meshes may use different index widths.
      const uint32_t v = from.Index(i);
      if (IndexSize() == 4) {
        std::memcpy(indexBytes_.data() + i * 4, &v, 4);
      } else {
        const uint16_t s = static_cast<uint16_t>(v);
        std::memcpy(indexBytes_.data() + i * 2, &s, 2);
      }
    }
  }

  // Opens a range whenever the attribute differs from the previous face's, so an id gets a single
  // range only if its faces are adjacent, as after sorting. Attributes {0, 0, 3} give faces 0 to 1
  // for id 0 and face 2 for id 3.
  void BuildTable() {
    table_.clear();
    uint32_t lo = 0, hi = 0;
    for (uint32_t f = 0; f < faces_; ++f) {
      if (table_.empty() || table_.back().AttribId != attributes_[f]) {
        table_.push_back({attributes_[f], f, 0, 0, 0});
        // Restarts the bounds so that the new range's first index replaces both.
        lo = std::numeric_limits<uint32_t>::max();
        hi = 0;
      }
      D3DXATTRIBUTERANGE& r = table_.back();
      ++r.FaceCount;
      for (uint32_t k = 0; k < 3; ++k) {
        lo = std::min(lo, Index(f * 3 + k));
        hi = std::max(hi, Index(f * 3 + k));
      }
      // Updated after each face, so the last range needs no closing step. Indices from 4 to 9 give
      // start 4 and count 6, counting unused vertices in between.
      r.VertexStart = lo;
      r.VertexCount = hi - lo + 1;
    }
  }

  uint32_t faces_;
  uint32_t vertices_;
  uint32_t options_;
  // May be null; otherwise the mesh holds a reference until its destructor.
  IDirect3DDevice9* device_;
  std::vector<D3DVERTEXELEMENT9> declaration_;
  uint32_t fvf_ = 0;
  uint32_t stride_ = 0;
  std::vector<uint8_t> vertexBytes_;
  std::vector<uint8_t> indexBytes_;
  std::vector<uint32_t> attributes_;
  // Empty until the mesh is sorted, given a table or cloned from one that has it.
  std::vector<D3DXATTRIBUTERANGE> table_;
};

// Merges vertices by position, then pairs the faces' directed edges. adjacency needs three entries
// per face; entry f * 3 + k is the face across the edge from corner k to the next corner, or
// 0xFFFFFFFF.
HRESULT CD3DXMesh::GenerateAdjacency(float epsilon, uint32_t* adjacency) {
  if (!adjacency) return D3DERR_INVALIDCALL;
  // Indices subscript rep below, so all are checked before anything is written.
  for (size_t i = 0; i < static_cast<size_t>(faces_) * 3; ++i)
    if (Index(i) >= vertices_) return D3DERR_INVALIDCALL;
  // One representative per position: vertices within epsilon of each other share an edge.
  auto position = [this](uint32_t v) {
    D3DXVECTOR3 p;
    // Takes the position from the first 12 bytes of the vertex without consulting the declaration.
    std::memcpy(&p.x, vertexBytes_.data() + static_cast<size_t>(v) * stride_, sizeof(float) * 3);
    return p;
  };
  std::vector<uint32_t> rep(vertices_);
  std::iota(rep.begin(), rep.end(), 0u);
  // Negated so that an epsilon that is not a number takes the exact path too, along with zero and
  // negatives.
  if (!(epsilon > 0)) {
    // Exact: the same bits (so that a position that is not a number still has one representative).
    std::map<std::array<uint32_t, 3>, uint32_t> first;
    for (uint32_t v = 0; v < vertices_; ++v) {
      D3DXVECTOR3 p = position(v);
      p += D3DXVECTOR3(0, 0, 0);  // -0 and 0 are one place
      std::array<uint32_t, 3> bits;
      std::memcpy(bits.data(), &p.x, 12);
      // emplace keeps an existing entry, so the lowest vertex number at a position represents it.
      rep[v] = first.emplace(bits, v).first->second;
    }
  } else {
    // Not-a-number values would break the strict ordering std::sort relies on, so they sort last
    // as infinity.
    auto key = [&](uint32_t v) {
      const float x = position(v).x;
      return std::isnan(x) ? std::numeric_limits<float>::infinity() : x;
    };
    std::vector<uint32_t> order(vertices_);
    std::iota(order.begin(), order.end(), 0u);
    std::sort(order.begin(), order.end(), [&](uint32_t a, uint32_t b) { return key(a) < key(b); });
    for (size_t i = 0; i < order.size(); ++i) {
      // A merged vertex does not gather others, so merging does not chain: with epsilon 1, x
      // values 0, 0.8 and 1.6 join the second to the first and leave the third alone.
      if (rep[order[i]] != order[i]) continue;
      const D3DXVECTOR3 a = position(order[i]);
      // With vertices sorted by x, the scan can stop at the first one too far along. The tolerance
      // applies to each axis separately, not to the distance.
      for (size_t j = i + 1; j < order.size() && key(order[j]) - a.x <= epsilon; ++j) {
        const D3DXVECTOR3 b = position(order[j]);
        if (std::abs(b.y - a.y) <= epsilon && std::abs(b.z - a.z) <= epsilon)
          rep[order[j]] = order[i];
      }
    }
  }
  std::map<std::pair<uint32_t, uint32_t>, uint32_t> edges;  // (from, to) -> face * 3 + edge
  for (uint32_t f = 0; f < faces_; ++f)
    for (uint32_t k = 0; k < 3; ++k) {
      const uint32_t a = rep[Index(f * 3 + k)];
      const uint32_t b = rep[Index(f * 3 + (k + 1) % 3)];
      // If several faces run along the same directed edge, the first one stays recorded.
      edges.emplace(std::make_pair(a, b), f * 3 + k);
    }
  for (uint32_t f = 0; f < faces_; ++f)
    for (uint32_t k = 0; k < 3; ++k) {
      const uint32_t a = rep[Index(f * 3 + k)];
      const uint32_t b = rep[Index(f * 3 + (k + 1) % 3)];
      // Neighbours of like winding cross a shared edge in opposite directions. Faces (0, 1, 2) and
      // (2, 1, 3) share 1 to 2, which the second holds as 2 to 1.
      const auto it = edges.find({b, a});
      // A face whose edge collapsed to one representative would find itself, so a match within the
      // same face counts as none. Dividing by 3 recovers the face: 14 is edge 2 of face 4.
      adjacency[f * 3 + k] =
          it == edges.end() || it->second / 3 == f ? 0xFFFFFFFFu : it->second / 3;
    }
  return D3D_OK;
}

HRESULT CD3DXMesh::DrawSubset(uint32_t attribId) {
  // The record points into the mesh's buffers, or into gathered, so a hook must not keep its
  // pointers after returning.
  D3DXSubsetDraw d{};
  d.device = device_;
  d.fvf = fvf_;
  d.declaration = declaration_.data();
  d.indexFormat = IndexSize() == 4 ? D3DFMT_INDEX32 : D3DFMT_INDEX16;
  d.vertices = vertexBytes_.data();
  d.stride = stride_;
  std::vector<uint8_t> gathered;
  const auto range =
      std::find_if(table_.begin(), table_.end(),
                   [attribId](const D3DXATTRIBUTERANGE& r) { return r.AttribId == attribId; });
  // Only the first range with this id is drawn. An id absent from the table falls through to the
  // gathering branch.
  if (range != table_.end()) {
    if (range->FaceCount == 0) return D3D_OK;
    d.minIndex = range->VertexStart;
    d.numVertices = range->VertexCount;
    d.primitiveCount = range->FaceCount;
    d.indices = indexBytes_.data() + static_cast<size_t>(range->FaceStart) * 3 * IndexSize();
  } else {
    // Without a table the faces of the subset are gathered wherever they lie.
    const size_t faceBytes = 3 * IndexSize();
    uint32_t lo = std::numeric_limits<uint32_t>::max(), hi = 0;
    for (uint32_t f = 0; f < faces_; ++f) {
      if (attributes_[f] != attribId) continue;
      gathered.insert(gathered.end(), indexBytes_.begin() + f * faceBytes,
                      indexBytes_.begin() + (f + 1) * faceBytes);
      for (uint32_t k = 0; k < 3; ++k) {
        lo = std::min(lo, Index(f * 3 + k));
        hi = std::max(hi, Index(f * 3 + k));
      }
      ++d.primitiveCount;
    }
    // Leaves before the vertex count is worked out from the untouched starting bounds; drawing
    // nothing is a success.
    if (d.primitiveCount == 0) return D3D_OK;
    d.minIndex = lo;
    d.numVertices = hi - lo + 1;
    d.indices = gathered.data();
  }
  const D3DXSubsetDrawHook& hook = DrawHook();
  return hook ? hook(d) : DrawThroughDevice(d);
}

}  // namespace

// Setting an empty hook returns drawing to the device.
void D3DXSetSubsetDrawHookForTest(D3DXSubsetDrawHook hook) { DrawHook() = std::move(hook); }

HRESULT D3DXCreateMesh(uint32_t numFaces, uint32_t numVertices, uint32_t options,
                       const D3DVERTEXELEMENT9* declaration, IDirect3DDevice9* device,
                       ID3DXMesh** mesh) {
  if (!mesh || !declaration || numFaces == 0 || numVertices == 0) return D3DERR_INVALIDCALL;
  if (!(options & D3DXMESH_32BIT) && numVertices > 0x10000) return D3DERR_INVALIDCALL;
  const uint32_t n = D3DXGetDeclLength(declaration);
  // The length is checked before the loop below walks the elements.
  if (n >= MAXD3DDECLLENGTH || D3DXGetDeclVertexSize(declaration, 0) == 0)
    return D3DERR_INVALIDCALL;
  for (uint32_t i = 0; i < n; ++i)
    if (declaration[i].Stream != 0 || D3DXGetDeclTypeSize(declaration[i].Type) == 0)
      return D3DERR_INVALIDCALL;
  *mesh = new CD3DXMesh(numFaces, numVertices, options, declaration, device);
  return D3D_OK;
}

HRESULT D3DXCreateMeshFVF(uint32_t numFaces, uint32_t numVertices, uint32_t options, uint32_t fvf,
                          IDirect3DDevice9* device, ID3DXMesh** mesh) {
  D3DVERTEXELEMENT9 declaration[MAX_FVF_DECL_SIZE];
  if (FAILED(D3DXDeclaratorFromFVF(fvf, declaration))) return D3DERR_INVALIDCALL;
  return D3DXCreateMesh(numFaces, numVertices, options, declaration, device, mesh);
}
