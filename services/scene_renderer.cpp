// Interim bodies of the scene renderer's services: no models, no scene manager and no effects exist.
#include "services/scene_renderer.h"

namespace {

// Fills a table of renderer calls with bodies that do nothing. Each slot gets a callable body, so
// callers need no null check: `LoadModel` answers E_FAIL, `ReleaseSceneManager` false.
scene_renderer_services SceneRendererMakeInterim() {
  scene_renderer_services t{};
  t.LoadModel = [](CModel*, const char*, void*, bool) { return E_FAIL; };
  t.DrawModelMeshes = [](CModel*) {};
  t.AdvanceModel = [](CModel*, double) {};
  t.ExecSceneManager = [](bool) {};
  t.ReleaseSceneManager = [] { return false; };
  t.SetSceneInfo = [](double, double, double, double, const char*) {};
  t.SetSceneArea = [](double, double, double) {};
  t.SetSceneCamera = [](double, double, double, double) {};
  t.SetSceneFov = [](float) {};
  t.CaptureEffectView = [] {};
  t.ClearEffectViewCapture = [] {};
  t.UpdateEffects = [](double, uint32_t) {};
  t.DrawEffects = [](int32_t, uint32_t) {};
  t.ClearAllEffects = [] {};
  return t;
}

}  // namespace

scene_renderer_services& SceneRendererServices() {
  // Built once, at the first call, and handed out by mutable reference, so entries assigned later
  // reach every caller.
  static scene_renderer_services table = SceneRendererMakeInterim();
  return table;
}
