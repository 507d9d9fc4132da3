// `CFieldMap`: the field-map list, loading a map's model and adding what its first load brings to
// the scene state (features, mirror), and finding a model's material extension file.
#include "scene/field/field_map.h"

#include <algorithm>

#include "core/whole_file.h"
#include "platform/text/cp932.h"
#include "scene/field/field_scene_state.h"

// Ties the global scene state to the list of live field maps: the constructor resets the state
// when the list is empty, and the destructor frees the pass resources once it has emptied the
// list. Load swaps a map's model, and only the first map of a file adds features and a mirror.
// Those additions pile up in globals that neither a reload nor the destructor takes back; they
// last until a map is again created into an empty list.
CFieldMap::CFieldMap() {
  if (FieldMapList.empty()) ResetFieldSceneState();
  FieldMapList.push_back(this);
}

CFieldMap::~CFieldMap() {
  if (model != nullptr) model->Release();
  // The map is still listed here, and a null model is what FindFieldMapByModel skips.
  model = nullptr;
  FieldMapList.erase(std::remove(FieldMapList.begin(), FieldMapList.end(), this),
                     FieldMapList.end());
  if (FieldMapList.empty()) ReleaseFieldSceneResources();
}

int32_t CFieldMap::Release() {
  // The new count is copied out because the member is gone after the delete. A caller that gets 0
  // must not touch the map again.
  const int32_t left = --count;
  if (left <= 0) delete this;
  return left;
}

namespace {

bool IsZero(const D3DXVECTOR3& v) { return v.x == 0 && v.y == 0 && v.z == 0; }

D3DXVECTOR3 Average(const D3DXVECTOR3& fresh, const D3DXVECTOR3& old) {
  return (fresh + old) * 0.5f;
}

// The mirror of the reflecting subsets the load counted; a second field's mirror is averaged with
// the first's (its normal is not normalised again).
void SetMirror(const SModelLoadContext& context) {
  const float n = static_cast<float>(context.reflectCount);
  // Only x and z are sums to be divided by the subset count; y is taken as it stands. A summed x
  // of 30 over 3 subsets gives 10. The count must be above 0, which AddFieldLoadFeatures checks.
  D3DXVECTOR3 top{context.top.x / n, context.top.y, context.top.z / n};
  D3DXVECTOR3 bottom{context.bottom.x / n, context.bottom.y, context.bottom.z / n};
  D3DXVECTOR3 normal;
  D3DXVec3Normalize(&normal, &context.normalSum);
  // A zero normal means no mirror is set yet. Each later one counts for half, so after three the
  // weights are 1/4, 1/4 and 1/2.
  if (!IsZero(MirrorState.normal)) {
    top = Average(top, MirrorState.top);
    bottom = Average(bottom, MirrorState.bottom);
    normal = Average(normal, MirrorState.normal);
  }
  MirrorState.top = top;
  MirrorState.bottom = bottom;
  MirrorState.normal = normal;
  // The plane runs through the bottom point: normal (0, 1, 0) with bottom y = 3 gives (0, 1, 0,
  // -3).
  MirrorState.plane = D3DXPLANE{normal.x, normal.y, normal.z, -D3DXVec3Dot(&normal, &bottom)};
}

}  // namespace

CModel* CFieldMap::Load(CFieldMap* map, const char* path, CXFileExtend* extension,
                        const SFieldEnv* environment, bool clone) {
  SModelLoadContext context;
  context.extension = extension;
  context.environment = environment;
  // Must be asked before the model is replaced, since afterwards this map would find itself. A map
  // reloading its own file also counts as shared.
  const bool shared = FindFieldMapByModel(path) != nullptr;
  // The old model goes before the new one is tried, so a failed load leaves the map with no model.
  if (map->model != nullptr) map->model->Release();
  map->model = new CModel;
  if (FAILED(CModel::Load(map->model, path, &context, clone))) {
    map->model->Release();
    map->model = nullptr;
    return nullptr;
  }
  if (!shared) AddFieldLoadFeatures(context);
  return map->model;
}

void AddFieldLoadFeatures(const SModelLoadContext& context) {
  FieldFeatureMask |= context.features | kFieldLoadFeatures;
  if (context.reflectCount > 0) SetMirror(context);
}

CFieldMap* FindFieldMapByModel(const char* path) {
  for (CFieldMap* map : FieldMapList) {
    const CModel* model = map->model;
    if (model != nullptr && model->object != nullptr &&
        lstrcmpiA(model->object->path.c_str(), path) == 0)
      return map;
  }
  return nullptr;
}

std::unique_ptr<CXFileExtend> LoadModelExtension(const char* path) {
  std::string extensionPath(path);
  const size_t dot = extensionPath.rfind('.');
  const size_t folder = extensionPath.find_last_of("\\/:");
  // Only a dot after the last separator starts an extension: "a.b/map" becomes "a.b/map.txt",
  // while "a/map.x" becomes "a/map.txt".
  if (dot != std::string::npos && (folder == std::string::npos || dot > folder))
    extensionPath.erase(dot);
  extensionPath += ".txt";
  FileInfo info{};
  if (!FileExists(&info, extensionPath.c_str(), nullptr)) return nullptr;
  auto reader = std::make_unique<CXFileExtend>();
  reader->Load(extensionPath.c_str());  // kept with the blocks read before an error
  return reader;
}
