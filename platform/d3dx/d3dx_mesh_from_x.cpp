// A Mesh object of a model file as a mesh: positions and faces, with the normals, texture coordinates,
// vertex colours, material list and skin weights among its children. Every count and index is
// checked against the bytes and counts the file holds.
#include "platform/d3dx/d3dx_mesh_from_x.h"

#include <algorithm>
#include <cstring>
#include <map>
#include <utility>

namespace {

using platform::xfile::XDataObject;
namespace xf = platform::xfile;

// Turns the bytes and children of a Mesh object into a triangle mesh with materials, adjacency
// and, when there are skin blocks, a skin. BuildMeshFromX reads positions and polygons first,
// because the child readers check their counts and indexes against them. The results gather in
// D3dxMeshFromXSource; Welder then assigns mesh vertices while polygons are cut into triangles,
// which settles the vertex count before the mesh is created. Skin blocks are read last, since
// their weights must reach every copy the welder made. DataReader bounds each read by the bytes
// left in its block.
class DataReader {
 public:
  explicit DataReader(const std::vector<uint8_t>& data) : p_(data.data()), n_(data.size()) {}
  bool U32(uint32_t* v) { return Raw(v, 4); }
  bool F32(float* v) { return Raw(v, 4); }
  // Dividing the bytes left, rather than multiplying the count, keeps a huge count from wrapping
  // past the check.
  bool Floats(float* v, size_t count) { return count <= (n_ - at_) / 4 && Raw(v, count * 4); }
  // A count whose items (of at least itemBytes each) the remaining bytes can hold.
  bool Count(uint32_t* v, size_t itemBytes) { return U32(v) && *v <= (n_ - at_) / itemBytes; }
  bool String(std::string* s) {
    // The terminator must lie within the block; without one the read fails and the position stays
    // put. On success the terminator is consumed too.
    const void* zero = std::memchr(p_ + at_, 0, n_ - at_);
    if (!zero) return false;
    const size_t length = static_cast<const uint8_t*>(zero) - (p_ + at_);
    s->assign(reinterpret_cast<const char*>(p_ + at_), length);
    at_ += length + 1;
    return true;
  }

 private:
  bool Raw(void* out, size_t n) {
    // at_ never passes n_, so the subtraction cannot wrap. A refused read moves nothing.
    if (n > n_ - at_) return false;
    std::memcpy(out, p_ + at_, n);
    at_ += n;
    return true;
  }
  const uint8_t* p_;
  size_t n_;
  size_t at_ = 0;
};

// The polygons of a Mesh or MeshNormals block: index lists.
bool ReadFaces(DataReader& r, std::vector<std::vector<uint32_t>>* faces) {
  uint32_t count = 0;
  // Even an empty polygon takes four bytes for its own count, so the resize below is bounded by
  // the size of the block.
  if (!r.Count(&count, 4)) return false;
  faces->resize(count);
  for (auto& face : *faces) {
    uint32_t n = 0;
    if (!r.Count(&n, 4)) return false;
    face.resize(n);
    for (uint32_t& i : face)
      if (!r.U32(&i)) return false;
  }
  return true;
}

bool ReadVectors(DataReader& r, std::vector<D3DXVECTOR3>* out) {
  uint32_t count = 0;
  if (!r.Count(&count, 12)) return false;
  out->resize(count);
  for (D3DXVECTOR3& v : *out)
    if (!r.F32(&v.x) || !r.F32(&v.y) || !r.F32(&v.z)) return false;
  return true;
}

// The children of a type, owned or referenced.
std::vector<const XDataObject*> ChildrenOf(const XDataObject& o, const GUID& type) {
  std::vector<const XDataObject*> out;
  for (const auto& c : o.children)
    if (c.object && c.object->IsType(type)) out.push_back(c.object);
  return out;
}

uint8_t ColorByte(float f) {
  // Adding a half rounds to the nearest byte: 0.5 becomes 127.5, then 128. The clamp comes first
  // because converting an out-of-range float to a byte is undefined.
  return static_cast<uint8_t>(std::clamp(f, 0.0f, 1.0f) * 255.0f + 0.5f);
}

// Mesh data as the file numbers it, before welding: faces index positions, and faceNormals index
// normals corner by corner in parallel with faces.
struct D3dxMeshFromXSource {
  std::vector<D3DXVECTOR3> positions;
  std::vector<std::vector<uint32_t>> faces;
  std::vector<D3DXVECTOR3> normals;
  std::vector<std::vector<uint32_t>> faceNormals;  // empty without normals
  std::vector<D3DXVECTOR2> uvs;                    // empty, or one per position
  std::vector<D3DCOLOR> colors;                    // empty, or one per position
  std::vector<uint32_t> faceMaterial;              // one per face
};

// Returns false so that a reader can record the reason and leave in one statement; a null reason
// is allowed.
bool Fail(std::string* reason, const char* why) {
  if (reason) *reason = why;
  return false;
}

bool ReadNormals(const XDataObject& o, D3dxMeshFromXSource* s, std::string* reason) {
  DataReader r(o.data);
  if (!ReadVectors(r, &s->normals) || !ReadFaces(r, &s->faceNormals))
    return Fail(reason, "mesh normals shorter than their counts");
  if (s->faceNormals.size() != s->faces.size())
    return Fail(reason, "mesh normals for another number of faces");
  // Polygons must agree corner for corner, because BuildMeshFromX looks up the normal of corner k
  // of face f as faceNormals[f][k]. The faces must therefore be read before this runs.
  for (size_t f = 0; f < s->faces.size(); ++f) {
    if (s->faceNormals[f].size() != s->faces[f].size())
      return Fail(reason, "mesh normals for another polygon");
    for (uint32_t n : s->faceNormals[f])
      if (n >= s->normals.size()) return Fail(reason, "mesh normal index beyond the normals");
  }
  return true;
}

bool ReadTextureCoords(const XDataObject& o, D3dxMeshFromXSource* s, std::string* reason) {
  DataReader r(o.data);
  uint32_t count = 0;
  if (!r.Count(&count, 8)) return Fail(reason, "texture coordinates shorter than their count");
  if (count != s->positions.size())
    return Fail(reason, "texture coordinates for another number of vertices");
  s->uvs.resize(count);
  for (D3DXVECTOR2& uv : s->uvs)
    if (!r.F32(&uv.x) || !r.F32(&uv.y))
      return Fail(reason, "texture coordinates shorter than their count");
  return true;
}

bool ReadVertexColors(const XDataObject& o, D3dxMeshFromXSource* s, std::string* reason) {
  DataReader r(o.data);
  uint32_t count = 0;
  if (!r.Count(&count, 20)) return Fail(reason, "vertex colours shorter than their count");
  // Vertices the block does not name stay opaque white. When an index comes twice, the later
  // colour wins.
  s->colors.assign(s->positions.size(), 0xFFFFFFFFu);
  for (uint32_t i = 0; i < count; ++i) {
    uint32_t index = 0;
    float c[4];
    if (!r.U32(&index) || !r.Floats(c, 4))
      return Fail(reason, "vertex colours shorter than their count");
    if (index >= s->positions.size())
      return Fail(reason, "vertex colour of a vertex the mesh lacks");
    // The file's order is red, green, blue, alpha, and the packed colour has alpha on top: 1, 0,
    // 0, 1 becomes 0xFFFF0000.
    s->colors[index] = (uint32_t{ColorByte(c[3])} << 24) | (uint32_t{ColorByte(c[0])} << 16) |
                       (uint32_t{ColorByte(c[1])} << 8) | ColorByte(c[2]);
  }
  return true;
}

// Fills in for a mesh without a material list and for list slots that have no material child.
D3DXMATERIAL DefaultMaterial() {
  D3DXMATERIAL m{};
  m.MatD3D.Diffuse = {0.5f, 0.5f, 0.5f, 1.0f};
  m.MatD3D.Specular = {0.5f, 0.5f, 0.5f, 1.0f};
  return m;
}

bool ReadMaterial(const XDataObject& o, D3DXMATERIAL* m, std::string* texture) {
  DataReader r(o.data);
  float f[11];
  // The eleven floats are four of diffuse, the power, three of specular and three of emissive; the
  // last two colours carry no alpha, so it is set to 1.
  if (!r.Floats(f, 11)) return false;
  *m = {};
  m->MatD3D.Diffuse = {f[0], f[1], f[2], f[3]};
  m->MatD3D.Power = f[4];
  m->MatD3D.Specular = {f[5], f[6], f[7], 1.0f};
  m->MatD3D.Emissive = {f[8], f[9], f[10], 1.0f};
  texture->clear();
  const auto names = ChildrenOf(o, xf::TID_D3DRMTextureFilename);
  if (!names.empty()) {
    DataReader t(names.front()->data);
    // A name without a terminator means no texture; it does not fail the material.
    if (!t.String(texture)) texture->clear();
  }
  return true;
}

bool ReadMaterialList(const XDataObject& o, D3dxMeshFromXSource* s, XMeshParts* out,
                      std::string* reason) {
  DataReader r(o.data);
  uint32_t materials = 0, indexes = 0;
  if (!r.U32(&materials) || !r.Count(&indexes, 4))
    return Fail(reason, "material list shorter than its counts");
  // A material count far beyond the file's bytes is refused: the list decides, not the count.
  if (materials > o.data.size() + 64 * o.children.size())
    return Fail(reason, "material count beyond the file");
  std::vector<uint32_t> index(indexes);
  for (uint32_t& i : index) {
    if (!r.U32(&i)) return Fail(reason, "material list shorter than its counts");
    // With a material count of zero, any index at all is refused here.
    if (i >= materials) return Fail(reason, "material index beyond the material count");
  }
  // Fewer indexes than faces: the last one holds for the rest.
  for (size_t f = 0; f < s->faces.size(); ++f)
    s->faceMaterial[f] = index.empty() ? 0 : index[std::min(f, index.size() - 1)];
  // Material children fill the slots in order. Surplus children are ignored, and slots without a
  // child keep the default.
  const auto found = ChildrenOf(o, xf::TID_D3DRMMaterial);
  out->materials.assign(materials, DefaultMaterial());
  out->textureNames.assign(materials, std::string());
  for (uint32_t m = 0; m < materials && m < found.size(); ++m)
    if (!ReadMaterial(*found[m], &out->materials[m], &out->textureNames[m]))
      return Fail(reason, "material shorter than its fields");
  return true;
}

// One skin weights block: its bone and the weights of original vertices.
struct BoneWeights {
  std::string name;
  std::vector<uint32_t> vertices;
  std::vector<float> weights;
  D3DXMATRIX offset;
};

bool ReadSkinWeights(const XDataObject& o, size_t vertexCount, BoneWeights* b,
                     std::string* reason) {
  DataReader r(o.data);
  uint32_t n = 0;
  // Eight bytes per item cover its vertex index and its weight, which are stored as two separate
  // runs: all indexes, then all weights. The offset matrix follows them.
  if (!r.String(&b->name) || !r.Count(&n, 8))
    return Fail(reason, "skin weights shorter than their fields");
  b->vertices.resize(n);
  b->weights.resize(n);
  for (uint32_t& v : b->vertices) {
    if (!r.U32(&v)) return Fail(reason, "skin weights shorter than their fields");
    if (v >= vertexCount) return Fail(reason, "skin weight of a vertex the mesh lacks");
  }
  if (!r.Floats(b->weights.data(), n) || !r.Floats(&b->offset.m[0][0], 16))
    return Fail(reason, "skin weights shorter than their fields");
  return true;
}

// Corner keys (position, normal) to mesh vertices: a position keeps its own index for the first normal
// it meets and is copied, at the end, for each other normal.
struct Welder {
  const D3dxMeshFromXSource& s;
  // Runs parallel to origin and grows with it. The signed 64-bit type keeps -1 apart from every
  // 32-bit normal index.
  std::vector<int64_t> normalOf;  // -1 while a position has met no normal
  std::vector<uint32_t> origin;   // the position of every mesh vertex
  std::map<std::pair<uint32_t, uint32_t>, uint32_t> copies;

  explicit Welder(const D3dxMeshFromXSource& source)
      : s(source), normalOf(source.positions.size(), -1) {
    // The first vertices are the file's positions under their own numbers, so a mesh without
    // normals keeps the file's numbering.
    origin.resize(source.positions.size());
    for (uint32_t v = 0; v < origin.size(); ++v) origin[v] = v;
  }
  // With 8 positions, position 5 first meets normal 2 and stays vertex 5. Normal 7, of another
  // value, then makes vertex 8, and meeting 7 again finds 8 in copies. A normal with another index
  // but the same components as normal 2 still gives 5. Copies are found by normal index alone, so
  // equal normals under different indexes can make separate copies.
  uint32_t Vertex(uint32_t position, int64_t normal) {
    if (normal < 0) return position;
    // This reference points into normalOf and is invalid after the push_back below, so it must not
    // be used beyond the comparison.
    int64_t& mine = normalOf[position];
    if (mine < 0) mine = normal;
    if (mine == normal ||
        s.normals[static_cast<size_t>(mine)] == s.normals[static_cast<size_t>(normal)])
      return position;
    const auto key = std::make_pair(position, static_cast<uint32_t>(normal));
    const auto it = copies.find(key);
    if (it != copies.end()) return it->second;
    const uint32_t v = static_cast<uint32_t>(origin.size());
    origin.push_back(position);
    normalOf.push_back(normal);
    copies.emplace(key, v);
    return v;
  }
};

}  // namespace

// Holds one reference to each object. Either may be null, as when the build stops early or the
// mesh has no skin.
XMeshParts::~XMeshParts() {
  if (mesh) mesh->Release();
  if (skin) skin->Release();
}

HRESULT BuildMeshFromX(const XDataObject& meshObject, uint32_t options, IDirect3DDevice9* device,
                       XMeshParts* out, std::string* reason) {
  D3dxMeshFromXSource s;
  DataReader r(meshObject.data);
  if (!ReadVectors(r, &s.positions) || !ReadFaces(r, &s.faces)) {
    Fail(reason, "mesh shorter than its counts");
    return E_FAIL;
  }
  size_t triangles = 0;
  for (const auto& face : s.faces) {
    // The comma records the reason and then yields E_FAIL as the result.
    if (face.size() < 3) return Fail(reason, "polygon of fewer than three vertices"), E_FAIL;
    for (uint32_t v : face)
      if (v >= s.positions.size()) return Fail(reason, "face index beyond the vertices"), E_FAIL;
    // A polygon of n corners becomes n - 2 triangles, so a pentagon adds 3. The check above keeps
    // this from wrapping.
    triangles += face.size() - 2;
  }
  // S_FALSE passes SUCCEEDED, so a caller has to test for it separately: no mesh has been made and
  // out is untouched.
  if (triangles == 0 || s.positions.empty()) return S_FALSE;
  // Zero suits a mesh without a material list, whose single default material is number 0.
  s.faceMaterial.assign(s.faces.size(), 0);

  std::vector<const XDataObject*> skinBlocks;
  // Only the first material list is read; later ones match no branch and are passed over.
  bool hasMaterialList = false;
  for (const auto& c : meshObject.children) {
    const XDataObject& o = *c.object;
    bool ok = true;
    if (o.IsType(xf::TID_D3DRMMeshNormals))
      ok = ReadNormals(o, &s, reason);
    else if (o.IsType(xf::TID_D3DRMMeshTextureCoords))
      ok = ReadTextureCoords(o, &s, reason);
    else if (o.IsType(xf::TID_D3DRMMeshVertexColors))
      ok = ReadVertexColors(o, &s, reason);
    else if (o.IsType(xf::TID_D3DRMMeshMaterialList) && !hasMaterialList)
      ok = hasMaterialList = ReadMaterialList(o, &s, out, reason);
    else if (o.IsType(xf::DXFILEOBJ_SkinWeights))
      skinBlocks.push_back(&o);
    if (!ok) return E_FAIL;
  }
  if (!hasMaterialList) {
    out->materials.assign(1, DefaultMaterial());
    out->textureNames.assign(1, std::string());
  }

  // Triangles as fans, welded into mesh vertices.
  Welder weld(s);
  std::vector<uint32_t> indices;
  std::vector<uint32_t> attributes;
  indices.reserve(triangles * 3);
  for (size_t f = 0; f < s.faces.size(); ++f) {
    const auto& face = s.faces[f];
    // Gives the mesh vertex of corner k; -1 tells the welder there are no normals. The first
    // corner to use a position decides which normal keeps the original number.
    auto corner = [&](size_t k) {
      return weld.Vertex(face[k],
                         s.faceNormals.empty() ? -1 : static_cast<int64_t>(s.faceNormals[f][k]));
    };
    // Each triangle shares corner 0 and keeps the polygon's winding: a quad gives corners 0, 1, 2
    // and 0, 2, 3. Both take the material of the face they came from.
    for (size_t k = 1; k + 1 < face.size(); ++k) {
      indices.push_back(corner(0));
      indices.push_back(corner(k));
      indices.push_back(corner(k + 1));
      attributes.push_back(s.faceMaterial[f]);
    }
  }
  const uint32_t vertexCount = static_cast<uint32_t>(weld.origin.size());
  const uint32_t faceCount = static_cast<uint32_t>(triangles);
  uint32_t fvf = D3DFVF_XYZ;
  if (!s.faceNormals.empty()) fvf |= D3DFVF_NORMAL;
  if (!s.colors.empty()) fvf |= D3DFVF_DIFFUSE;
  if (!s.uvs.empty()) fvf |= D3DFVF_TEX1;
  // 65535 vertices still fit 16-bit indices, the highest being 65534. The flag must be set before
  // the mesh is created, because the index loop below picks its width from the same options.
  if (vertexCount > 0xFFFF) options |= D3DXMESH_32BIT;
  HRESULT hr = D3DXCreateMeshFVF(faceCount, vertexCount, options, fvf, device, &out->mesh);
  if (FAILED(hr)) return Fail(reason, "mesh refused by the library"), hr;

  // Vertices in FVF order: position, normal, colour, texture coordinates.
  uint8_t* vb = nullptr;
  out->mesh->LockVertexBuffer(0, reinterpret_cast<void**>(&vb));
  const uint32_t stride = out->mesh->GetNumBytesPerVertex();
  // The steps must match the offsets D3DXDeclaratorFromFVF gives. With every part present they are
  // 0, 12, 24 and 28, for a stride of 36.
  for (uint32_t v = 0; v < vertexCount; ++v) {
    uint8_t* at = vb + static_cast<size_t>(v) * stride;
    // A copy takes its position, colour and texture coordinates from the original; only its normal
    // is its own.
    const uint32_t p = weld.origin[v];
    std::memcpy(at, &s.positions[p].x, 12);
    at += 12;
    if (fvf & D3DFVF_NORMAL) {
      // A position that no polygon uses has met no normal and gets a zero one.
      const D3DXVECTOR3 n =
          weld.normalOf[v] < 0 ? D3DXVECTOR3() : s.normals[static_cast<size_t>(weld.normalOf[v])];
      std::memcpy(at, &n.x, 12);
      at += 12;
    }
    if (fvf & D3DFVF_DIFFUSE) {
      std::memcpy(at, &s.colors[p], 4);
      at += 4;
    }
    if (fvf & D3DFVF_TEX1) std::memcpy(at, &s.uvs[p].x, 8);
  }
  out->mesh->UnlockVertexBuffer();

  void* ib = nullptr;
  out->mesh->LockIndexBuffer(0, &ib);
  for (size_t i = 0; i < indices.size(); ++i) {
    if (options & D3DXMESH_32BIT)
      static_cast<uint32_t*>(ib)[i] = indices[i];
    else
      static_cast<uint16_t*>(ib)[i] = static_cast<uint16_t>(indices[i]);
  }
  out->mesh->UnlockIndexBuffer();
  uint32_t* ab = nullptr;
  out->mesh->LockAttributeBuffer(0, &ab);
  std::copy(attributes.begin(), attributes.end(), ab);
  out->mesh->UnlockAttributeBuffer();
  // Sorting needs the indices and attributes in place, and must come before the adjacency, which
  // is listed by face number and would otherwise describe the old order. Only faces move, so the
  // welder's vertex numbers still hold for the skin below.
  out->mesh->SortByAttribute(nullptr);
  out->adjacency.resize(static_cast<size_t>(faceCount) * 3);
  // Welded copies have exactly the position of their original, so they need no tolerance to be
  // matched.
  out->mesh->GenerateAdjacency(0.0f, out->adjacency.data());

  // Texture file names point into textureNames, which lives as long as the materials.
  for (size_t m = 0; m < out->materials.size(); ++m)
    out->materials[m].pTextureFilename =
        out->textureNames[m].empty() ? nullptr : out->textureNames[m].data();

  if (skinBlocks.empty()) return S_OK;
  // Each original vertex's influences reach all of its copies.
  std::vector<std::vector<uint32_t>> copiesOf(s.positions.size());
  // Inverts origin: if vertex 8 is a copy of position 5, copiesOf[5] holds 5 and 8.
  for (uint32_t v = 0; v < vertexCount; ++v) copiesOf[weld.origin[v]].push_back(v);
  hr =
      D3DXCreateSkinInfoFVF(vertexCount, fvf, static_cast<uint32_t>(skinBlocks.size()), &out->skin);
  if (FAILED(hr)) return hr;
  // The bone number is the block's place among the mesh's children. A failure from here on leaves
  // the finished mesh in out, whose destructor releases it.
  for (uint32_t b = 0; b < skinBlocks.size(); ++b) {
    BoneWeights bone;
    if (!ReadSkinWeights(*skinBlocks[b], s.positions.size(), &bone, reason)) return E_FAIL;
    std::vector<uint32_t> vertices;
    std::vector<float> weights;
    // All copies of a position get the same weight; otherwise the surface would tear along its
    // normal seams when the bones move.
    for (size_t i = 0; i < bone.vertices.size(); ++i)
      for (uint32_t v : copiesOf[bone.vertices[i]]) {
        vertices.push_back(v);
        weights.push_back(bone.weights[i]);
      }
    out->skin->SetBoneName(b, bone.name.c_str());
    out->skin->SetBoneOffsetMatrix(b, &bone.offset);
    out->skin->SetBoneInfluence(b, static_cast<uint32_t>(vertices.size()), vertices.data(),
                                weights.data());
  }
  return S_OK;
}
