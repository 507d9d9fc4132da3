// The scene manager's script functions: the three-dimensional background of the scenario, its
// particles and its camera. Their bodies are the scene renderer's, reached through its table.
#include "script/script_api.h"
#include "script/script_binder.h"
#include "services/scene_renderer.h"

namespace {

constexpr float kRadiansPerDegree = 0.017453292f;

constexpr ScriptRow kFunctions[] = {
    ScriptFunction<"_SceneExec", [](bool run) { SceneRendererServices().ExecSceneManager(run); }>,
    ScriptFunction<"_SceneRelease", [] { SceneRendererServices().ReleaseSceneManager(); }>,
    ScriptFunction<"_SceneSetInfo",
                   [](double a, double b, double c, double d, const char* texture) {
                     SceneRendererServices().SetSceneInfo(a, b, c, d, texture);
                   }>,
    ScriptFunction<"_SceneSetArea",
                   [](double x, double y, double z) {
                     SceneRendererServices().SetSceneArea(x, y, z);
                   }>,
    ScriptFunction<"_SceneSetCamera",
                   [](double a, double b, double c, double d) {
                     SceneRendererServices().SetSceneCamera(a, b, c, d);
                   }>,
    ScriptFunction<"_SceneSetFov",
                   [](double degrees) {
                     SceneRendererServices().SetSceneFov(static_cast<float>(degrees) *
                                                         kRadiansPerDegree);
                   }>,
};

}  // namespace

std::span<const ScriptRow> SceneFunctionRows() { return kFunctions; }
