// The scene renderer's services: loading a model, drawing its meshes as they are and advancing it;
// the scene particle manager and its records; capturing the effect view, stepping, drawing and
// clearing the effect tasks.
#include "scene/install_scene_renderer.h"

#include "scene/effects/effect_capture.h"
#include "scene/effects/effect_table.h"
#include "scene/effects/scene_particles.h"
#include "scene/field/model.h"
#include "scene/field/model_draw_groups.h"
#include "scene/field/model_hierarchy.h"
#include "services/scene_renderer.h"

namespace {

HRESULT LoadModel(CModel* model, const char* path, void* context, bool privateCopy) {
  return CModel::Load(model, path, static_cast<SModelLoadContext*>(context), privateCopy);
}

// Every subset of every container with its own material; a container that several frames hold is
// drawn once (its visit counter), and the counters are back at 0 afterwards.
void DrawModelMeshes(CModel* model) {
  if (model->object == nullptr) return;
  D3DObjFrame* root = model->object->rootFrame;
  VisitModelContainers(root, [](D3DObjFrame* frame, D3DObjMeshContainer* c) -> HRESULT {
    if (c->visitCounter++ != 0) return S_OK;
    if (c->attributeTable.empty()) c->ReadAttributeTable();
    if (c->secondTextures.size() < c->NumMaterials) c->secondTextures.resize(c->NumMaterials);
    SetUpContainerForDrawing(frame, c);
    for (uint32_t i = 0; i < c->NumMaterials; ++i) DrawSubsetDefault(c, i);
    return S_OK;
  });
  VisitModelContainers(root, [](D3DObjFrame*, D3DObjMeshContainer* c) -> HRESULT {
    c->visitCounter = 0;
    return S_OK;
  });
}

void AdvanceModel(CModel* model, double step) { CModel::Advance(model, nullptr, step); }

// Only tasks whose group meets `pauseMask` advance; the engine's own mask is back afterwards.
void UpdateEffectsUnder(double step, uint32_t pauseMask) {
  const uint32_t saved = g_effectPauseMask;
  g_effectPauseMask = pauseMask;
  UpdateEffects(step);
  g_effectPauseMask = saved;
}

}  // namespace

void InstallSceneRendererServices() {
  scene_renderer_services& table = SceneRendererServices();
  table.LoadModel = LoadModel;
  table.DrawModelMeshes = DrawModelMeshes;
  table.AdvanceModel = AdvanceModel;
  table.ExecSceneManager = StartSceneManager;
  table.ReleaseSceneManager = ReleaseSceneManager;
  table.SetSceneInfo = SetSceneInfo;
  table.SetSceneArea = SetSceneArea;
  table.SetSceneCamera = SetSceneCamera;
  table.SetSceneFov = SetSceneFov;
  table.CaptureEffectView = [] { CaptureEffectView(); };
  table.ClearEffectViewCapture = ClearEffectViewCapture;
  table.UpdateEffects = UpdateEffectsUnder;
  table.DrawEffects = [](int32_t layer, uint32_t drawMask) { DrawEffects(layer, drawMask); };
  table.ClearAllEffects = ClearAllEffects;
}
