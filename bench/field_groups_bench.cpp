// The scene pass's model groups over the sample field "meadow" and 200 crates, half of them behind
// the camera, timed with glFinish against drawing the subsets in view from one list made
// beforehand, in the same run. The groups pass over off-screen models and set each container up
// once, so they cost little more than the list. Prints both and the ratio it is judged by.
#include <epoxy/gl.h>

#include <cmath>
#include <cstdio>
#include <vector>

#include "bench/bench_device.h"
#include "bench/best_ratio.h"
#include "bench/meadow_bench.h"
#include "core/pack.h"
#include "core/path_table.h"
#include "media/device/d3d_texture.h"
#include "media/graphic/render_guards.h"
#include "platform/fs/paths.h"
#include "scene/field/field_map.h"
#include "scene/field/field_scene_state.h"
#include "scene/field/model_draw_groups.h"
#include "scene/field/model_hierarchy.h"

namespace {

constexpr int kCrates = 200;
constexpr int kFramesPerRound = 5;

// One subset in view, as the list draws it.
struct ListedSubset {
  D3DXMATRIX world;
  D3DObjMeshContainer* container;
  uint32_t subset;
};

// Crates on a ring round the origin, the half facing the camera in view, the other half behind it.
std::vector<CModel*> PlaceCrates() {
  std::vector<CModel*> crates;
  const std::string path = BenchMeshPath("crate");
  for (int i = 0; i < kCrates; ++i) {
    auto* crate = new CModel;
    CModel::Load(crate, path.c_str(), nullptr, false);
    const float angle = 6.2831853f * static_cast<float>(i) / kCrates;
    D3DXMATRIX world;
    if (i % 2 == 0)
      D3DXMatrixTranslation(&world, std::sin(angle) * 40, 1, std::cos(angle) * 40);
    else
      D3DXMatrixTranslation(&world, -300.0f - i, 1, -300.0f - i);  // behind the eye
    CModel::SetWorld(crate, world);
    crates.push_back(crate);
  }
  return crates;
}

// Every subset of every model in view, with the world it is drawn with.
std::vector<ListedSubset> ListVisibleSubsets() {
  std::vector<ListedSubset> list;
  for (CModel* model : ModelList) {
    if (!IsModelOnScreen(model)) continue;
    CModel::Recompose(model);
    VisitModelContainers(model->object->rootFrame,
                         [&](D3DObjFrame* frame, D3DObjMeshContainer* c) -> HRESULT {
                           for (uint32_t i = 0; i < c->NumMaterials; ++i)
                             list.push_back({ContainerWorld(frame, c), c, i});
                           return S_OK;
                         });
  }
  return list;
}

void DrawGroups() {
  DrawBlendGroup(nullptr, 9, MDLBLEND_COPY, kAllLayers);
  DrawBlendGroup(nullptr, 9, MDLBLEND_MASK, kAllLayers);
  DrawBlendGroup(nullptr, 9, MDLBLEND_ANTI, kAllLayers);
  DrawSortedBlendGroup(nullptr, 9, MDLBLEND_ALPHA, kAllLayers);
}

void DrawList(IDirect3DDevice9* device, const std::vector<ListedSubset>& list) {
  for (const ListedSubset& s : list) {
    D3D_SetTransform(D3DTS_WORLD, &s.world);
    device->SetMaterial(&s.container->materials[s.subset].MatD3D);
    D3D_SetTexture(s.container->textures[s.subset], 0);
    s.container->MeshData.pMesh->DrawSubset(s.subset);
  }
}

// The frames drawn, for the timer to keep.
template <class Draw>
size_t Frames(GlDevice* device, Draw draw) {
  for (int frame = 0; frame < kFramesPerRound; ++frame) {
    device->Clear(0, nullptr, D3DCLEAR_TARGET | D3DCLEAR_ZBUFFER, 0xFF000000, 1.0f, 0);
    draw();
  }
  device->FlushBatch();
  glFinish();
  return kFramesPerRound;
}

}  // namespace

int main() {
  if (!MountBenchSamplePack()) return 1;
  GlDevice* device = OpenBenchDevice(true);
  if (device == nullptr) return 1;
  PlaceMeadowCamera();
  device->SetRenderState(D3DRS_LIGHTING, TRUE);
  device->SetRenderState(D3DRS_AMBIENT, 0xFFFFFFFF);
  const std::string meadow = BenchMeshPath("map\\meadow\\meadow");
  auto* map = new CFieldMap;
  CFieldMap::Load(map, meadow.c_str(), LoadModelExtension(meadow.c_str()).get(), nullptr, false);
  const std::vector<CModel*> crates = PlaceCrates();
  const std::vector<ListedSubset> list = ListVisibleSubsets();

  const best_times_t best =
      BestTimes([&] { return Frames(device, DrawGroups); },
                [&] { return Frames(device, [&] { DrawList(device, list); }); }, 40);
  device->EndScene();
  std::printf("models: %zu, subsets in view: %zu\n", ModelList.size(), list.size());
  std::printf("scene pass groups: %.3f ms a frame\n", best.a * 1e3 / kFramesPerRound);
  std::printf("subsets in view from one list: %.3f ms a frame\n", best.b * 1e3 / kFramesPerRound);
  std::printf("groups / list: %.2fx (at most 1.3x)\n", best.ratio());
  for (CModel* crate : crates) crate->Release();
  map->Release();
  D3D_ReleaseAllObjects();
  D3D_DestroyApplication();
  return 0;
}
