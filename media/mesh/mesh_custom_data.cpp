// The game's own model blocks: the material-name pre-scan, `MeshMaterialName`, `ModelTransform` and
// `AnimationEvents`, each read only within the bytes the block holds.
#include "media/mesh/mesh_custom_data.h"

#include <cstring>

#include "core/log.h"
#include "media/mesh/animation_events.h"
#include "media/mesh/d3d_object.h"
#include "media/mesh/d3d_object_allocator.h"

namespace xf = platform::xfile;

namespace {

// What the pre-scan declares besides the standard templates.
constexpr char kMaterialNameTemplate[] =
    "xof 0303txt 0032\n"
    "template MeshMaterialName {\n"
    " <DC475F64-B932-4f21-95D2-9254B8D0157D>\n"
    " DWORD nMaterials;\n"
    " array STRING names[nMaterials];\n"
    "}";

// A block whose type cannot be read counts as not being of the type asked for.
bool IsType(ID3DXFileData* data, const GUID& type) {
  GUID id{};
  return SUCCEEDED(data->GetType(&id)) && xf::SameGuid(id, type);
}

// Builds one list of material names for each mesh, in the order the file gives them. A mesh opens
// a new list, and each material met after it joins the newest one, so the walk must keep the
// file's order.
class MaterialNameScan {
 public:
  explicit MaterialNameScan(std::vector<MaterialNameList>* lists) : lists_(lists) {}

  void Walk(const xf::XDataObject& o) {
    if (o.IsType(xf::TID_D3DRMMesh)) lists_->push_back({o.name, {}});
    if (o.IsType(xf::TID_D3DRMMaterial)) AddMaterial(o.name);
    // Only frames, meshes and material lists are entered; the children of other objects are not
    // looked at.
    if (!o.IsType(xf::TID_D3DRMFrame) && !o.IsType(xf::TID_D3DRMMesh) &&
        !o.IsType(xf::TID_D3DRMMeshMaterialList))
      return;
    for (const auto& child : o.children) {
      // A referenced material counts where it is referenced; references are not walked further,
      // since they may point back up the tree.
      if (child.reference) {
        if (child.object->IsType(xf::TID_D3DRMMaterial)) AddMaterial(child.object->name);
        continue;
      }
      Walk(*child.object);
    }
  }

 private:
  void AddMaterial(const std::string& name) {
    // A material that stands before the first mesh has no list to join and is dropped.
    if (lists_->empty()) return;
    std::vector<std::string>& last = lists_->back().names;
    last.push_back(name);
    const std::vector<std::string>& first = lists_->front().names;
    // An unnamed material borrows the name at the same position in the first mesh's list. If that
    // list is "skin", "hair", an unnamed second material of a later mesh becomes "hair". It stays
    // unnamed when the first list is shorter or is the one being filled.
    if (name.empty() && first.size() >= last.size()) last.back() = first[last.size() - 1];
  }

  std::vector<MaterialNameList>* lists_;
};

}  // namespace

HRESULT AllocateHierarchy::LoadMaterialNames(const void* bytes, size_t size) {
  xf::XTemplateSet known;
  HRESULT hr = known.RegisterStandard();
  // The size leaves out the literal's closing zero byte, so the parser gets only the template
  // text.
  if (SUCCEEDED(hr)) hr = known.Register(kMaterialNameTemplate, sizeof(kMaterialNameTemplate) - 1);
  std::unique_ptr<xf::XDocument> document;
  if (SUCCEEDED(hr)) hr = xf::ParseXFile(bytes, size, known, &document);
  if (FAILED(hr)) {
    LogMeshFailure("AllocateHierarchy::LoadMaterialNames", hr);
    return hr;
  }
  MaterialNameScan scan(&materialNames_);
  for (const xf::XDataObject* o : document->TopLevel()) scan.Walk(*o);
  return S_OK;
}

bool ModelTransformFromBlock(const uint8_t* data, size_t size, D3DXMATRIX* out) {
  float v[9];
  if (data == nullptr || size < sizeof v) return false;
  // Copied rather than read through a float pointer, because the block's bytes need not be aligned
  // for floats.
  std::memcpy(v, data, sizeof v);
  // Degrees to radians with the single-precision value of pi/180, multiplied in double precision.
  constexpr double kRadiansPerDegree = 0.01745329238474369;
  auto radians = [](float degrees) { return static_cast<float>(degrees * kRadiansPerDegree); };
  D3DXMATRIX s, ry, rx, rz, t;
  D3DXMatrixScaling(&s, v[0], v[1], v[2]);
  D3DXMatrixRotationY(&ry, radians(v[4]));
  D3DXMatrixRotationX(&rx, radians(v[3]));
  D3DXMatrixRotationZ(&rz, radians(v[5]));
  D3DXMatrixTranslation(&t, v[6], v[7], v[8]);
  // With row vectors the product applies from left to right: scale, turn about Y, X and Z, then
  // move. With scale 2, a Y turn of 90 degrees and a move of 5 along Z, the point (1, 0, 0) goes
  // to (2, 0, 0), (0, 0, -2) and finally (0, 0, 3).
  D3DXMatrixMultiply(out, &s, &ry);
  D3DXMatrixMultiply(out, out, &rx);
  D3DXMatrixMultiply(out, out, &rz);
  D3DXMatrixMultiply(out, out, &t);
  return true;
}

// The block is a 4-byte count followed by zero-terminated names. With count 2 and the names "a"
// and "bc", `at` goes from 4 to 6 to 9, the end of the block.
bool ApplyMaterialNameBlock(const uint8_t* data, size_t size, std::vector<std::string>* names) {
  if (data == nullptr || size <= 3) return false;
  uint32_t count = 0;
  std::memcpy(&count, data, 4);
  size_t at = 4;
  for (uint32_t i = 0; i < count && i < names->size() && at < size; ++i) {
    const void* end = std::memchr(data + at, 0, size - at);
    if (end == nullptr) break;  // a name without its zero byte inside the block is not read
    const size_t length = static_cast<size_t>(static_cast<const uint8_t*>(end) - (data + at));
    (*names)[i].assign(reinterpret_cast<const char*>(data + at), length);
    at += length + 1;
  }
  return true;
}

// Returns 0 whatever happens, so a block that cannot be locked or is too short does not stop the
// model from loading. The parsed values are copied out before the unlock, as the bytes are
// borrowed from the file data.
HRESULT D3DObjLoadUserData::LoadTopLevelData(ID3DXFileData* data) {
  size_t size = 0;
  const void* bytes = nullptr;
  if (FAILED(data->Lock(&size, &bytes))) return 0;
  const auto* block = static_cast<const uint8_t*>(bytes);
  if (IsType(data, xf::TID_ModelTransform)) {
    // A short block leaves the object's base transform as it was.
    if (!ModelTransformFromBlock(block, size, &object_->baseTransform))
      LogPrintf("%s: short block \"%s\"", "ModelTransform", object_->path.c_str());
  } else if (IsType(data, xf::TID_AnimationEvents)) {
    std::string setName;
    uint32_t playbackType = 0;
    std::vector<AnimationEventKey> keys;
    if (ParseAnimationEvents(block, size, &setName, &playbackType, &keys)) {
      object_->AddAnimationEvents(setName, playbackType, std::move(keys));
    } else {
      LogPrintf("%s: short block \"%s\"", "AnimationEvents", object_->path.c_str());
    }
  }
  data->Unlock();
  return 0;
}

HRESULT D3DObjLoadUserData::LoadFrameChildData(D3DXFRAME*, ID3DXFileData*) { return 0; }

HRESULT D3DObjLoadUserData::LoadMeshChildData(D3DXMESHCONTAINER* meshContainer,
                                              ID3DXFileData* data) {
  if (!IsType(data, xf::TID_MeshMaterialName)) return 0;
  size_t size = 0;
  const void* bytes = nullptr;
  if (FAILED(data->Lock(&size, &bytes))) return 0;
  // The cast relies on the containers of this load having been created as `D3DObjMeshContainer`.
  // Names are replaced only up to the present size of `materialNames`, so it must have been sized
  // to the material count beforehand.
  auto* container = static_cast<D3DObjMeshContainer*>(meshContainer);
  // A block too short for its count is skipped: the model loads with the names it has.
  if (!ApplyMaterialNameBlock(static_cast<const uint8_t*>(bytes), size, &container->materialNames))
    LogMeshFailure("D3DObjLoadUserData::LoadMeshChildData", E_FAIL);
  data->Unlock();
  return 0;
}
