// Fuzzes preparing a field model: any model file bytes, with a fixed material extension file, load
// as a field map (each subset's material bound, its vertex format grown) or are refused without a
// fault; a loaded model's subsets list only vertices of their mesh and carry a material, it
// advances and is walked, and everything is given back.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <string>

#include "core/log.h"
#include "media/mesh/d3d_object.h"
#include "platform/fs/paths.h"
#include "scene/field/field_map.h"
#include "scene/field/field_scene_state.h"
#include "scene/field/hierarchy_walk.h"
#include "scene/field/model_draw_groups.h"

namespace {

// Every kind of material the binding treats apart: see-through, stencil, water with its normal
// map and mirror, a second layer, animation frames, saved colours.
constexpr char kExtension[] =
    "@material ground\n@blend copy\n@receiver 1\n@multi detail.png 4 4\n"
    "@texture water.png\n@blend alpha\n@layer 1\n@water 0.06 0.02\n@reflect\n"
    "@normalmap water_n.png 0.5\n"
    "@texture post.png\n@blend alpha\n@trans 2 96\n@cull none\n"
    "@texture stone.png\n@normalmap stone_n.png\n@bump bump.png\n@clip\n"
    "@texture torch00.png\n@anime 4 0.5\n@scroll 2 0.1 0.2 1\n";

// Every record's vertices lie in its container's mesh.
int32_t CheckRecord(void*, D3DObjFrame*, D3DObjMeshContainer* container, SSubsetDraw* record,
                    void*) {
  if (record == nullptr) return 1;
  const uint32_t count = container->MeshData.pMesh->GetNumVertices();
  for (const uint32_t v : record->vertices)
    if (v >= count) std::abort();
  if (record->layer < 0 || record->layer > 15) std::abort();
  if (!record->vertices.empty() && record->material == nullptr) std::abort();
  return 1;
}

const std::string& ModelPath() {
  static const std::string path = platform::GetProgramFolder() + "fuzz_field_model.x";
  return path;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  LogEnabled = 0;
  std::ofstream(platform::ToDiskPath(ModelPath()), std::ios::binary)
      .write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
  CXFileExtend extension;
  extension.LoadImage("map\\fuzz\\fuzz.txt", kExtension, sizeof kExtension - 1);
  const SFieldEnv environment;
  auto* map = new CFieldMap;
  CModel* model = CFieldMap::Load(map, ModelPath().c_str(), &extension, &environment, false);
  if (model != nullptr) {
    if (model->object->bounds == nullptr) std::abort();
    WalkHierarchy(model, model->object->rootFrame, CheckRecord, nullptr);
    UpdateSceneModels(map, 0.1);
    for (int32_t kind = 0; kind < kBlendKinds; ++kind)
      if (MaxBlendLayer(kind) > 15) std::abort();
  }
  map->Release();
  if (!ModelList.empty()) std::abort();
  D3D_ReleaseAllObjects();
  return 0;
}
