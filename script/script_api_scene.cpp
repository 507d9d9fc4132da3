// The scene manager's script functions: the scenario's ambient particles behind the text and the
// camera they are seen with. Their bodies are the scene renderer's, reached through its table.
#include "script/script_api.h"
#include "script/script_binder.h"
#include "services/scene_renderer.h"

namespace {

constexpr float kRadiansPerDegree = 0.017453292f;

constexpr ScriptRow kScriptApiSceneFunctions[] = {
    ScriptFunction<"_SceneExec",
                   [](bool prewarm) { SceneRendererServices().ExecSceneManager(prewarm); }>,
    ScriptFunction<"_SceneRelease", [] { SceneRendererServices().ReleaseSceneManager(); }>,
    ScriptFunction<"_SceneSetInfo",
                   [](double kind, double speed, double size, double rate, const char* texture) {
                     SceneRendererServices().SetSceneInfo(kind, speed, size, rate, texture);
                   }>,
    ScriptFunction<"_SceneSetArea",
                   [](double x, double y, double z) {
                     SceneRendererServices().SetSceneArea(x, y, z);
                   }>,
    ScriptFunction<"_SceneSetCamera",
                   [](double yaw, double pitch, double roll, double seconds) {
                     SceneRendererServices().SetSceneCamera(yaw, pitch, roll, seconds);
                   }>,
    ScriptFunction<"_SceneSetFov",
                   [](double degrees) {
                     SceneRendererServices().SetSceneFov(static_cast<float>(degrees) *
                                                         kRadiansPerDegree);
                   }>,
};

}  // namespace

std::span<const ScriptRow> SceneFunctionRows() { return kScriptApiSceneFunctions; }
