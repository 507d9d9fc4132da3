// The picture script functions: the background colour, layers and their timed changes, waits,
// difference images, rule transitions, standing pictures, captures, scenario sprites and their
// links, and the face beside the message window. Their bodies are the scenario's, reached through
// its table.
#include "script/script_api.h"
#include "script/script_binder.h"
#include "services/scenario.h"

namespace {

// Forwards script commands for layers, effects, transitions, standing pictures, captures, sprites
// and the face to the scenario's table. Layers and sprites are addressed by name, so a script ties
// a later command to an earlier one by repeating the string, and the rows themselves remember
// nothing. Only _wait returns a result.
constexpr ScriptRow kScriptApiPicturesFunctions[] = {
    ScriptFunction<"_setbgcolor",
                   [](int32_t r, int32_t g, int32_t b) {
                     ScenarioServices().SetBackgroundColor(r, g, b);
                   }>,
    ScriptFunction<"_layer",
                   [](const char* image, const char* layer, int32_t alpha, int32_t r, int32_t g,
                      int32_t b, int32_t priority, double w, double h) {
                     // Alpha comes before red, green and blue, and these are whole numbers here,
                     // while _effect takes its components as doubles.
                     ScenarioServices().ShowLayerImage(image, layer, alpha, r, g, b, priority, w,
                                                       h);
                   }>,
    ScriptFunction<"_patch",
                   [](const char* image, const char* layer, int32_t x, int32_t y) {
                     ScenarioServices().PatchLayerImage(image, layer, x, y);
                   }>,
    ScriptFunction<"_rename",
                   [](const char* layer, const char* newName) {
                     // Later commands have to use the new name, as layers are found by the string
                     // the script passes.
                     ScenarioServices().RenameLayer(layer, newName);
                   }>,
    ScriptFunction<"_priority",
                   [](const char* layer, int32_t priority) {
                     ScenarioServices().SetLayerPriority(layer, priority);
                   }>,
    ScriptFunction<"_clear", [](const char* layer) { ScenarioServices().ClearLayers(layer); }>,
    ScriptFunction<
        "_effect",
        [](int32_t kind, double x, double y, double a, double r, double g, double b,
           const char* target, double seconds, int32_t curve) {
          // Six numbers are packed into one list in the order x, y, a, r, g, b: _effect(1, 10, 20,
          // 255, 0, 0, 0, "bg", 0.5, 2) sends {10, 20, 255, 0, 0, 0}. Being doubles, they can
          // carry QuietNaN through unchanged, which an int32_t parameter could not.
          ScenarioServices().QueueLayerEffect(kind, {x, y, a, r, g, b}, target, seconds, curve);
        }>,
    ScriptFunction<"_trans",
                   [](const char* layer, const char* rule, double smooth) {
                     ScenarioServices().SetLayerTransition(layer, rule, smooth);
                   }>,
    ScriptFunction<"_wait",
                   [](const char* name, double seconds) {
                     // The return matters: without it the script would get nothing back from the
                     // wait.
                     return ScenarioServices().WaitLayer(name, seconds);
                   }>,
    ScriptFunction<"_stand",
                   [](const char* image, int32_t position, double seconds, int32_t curve) {
                     ScenarioServices().StandCommand(image, position, seconds, curve);
                   }>,
    ScriptFunction<"_capture",
                   [](const char* layer, const char* source, int32_t priority, double factor,
                      double seconds) {
                     ScenarioServices().CaptureToLayer(layer, source, priority, factor, seconds);
                   }>,
    ScriptFunction<"_sprite",
                   [](const char* file, const char* name, double x, double y, const char* animation,
                      bool loop) {
                     ScenarioServices().SpriteCommand(file, name, x, y, animation, loop);
                   }>,
    ScriptFunction<
        "_setlink",
        [](const char* sprite, int32_t code, const char* anim1, const char* anim2,
           const char* anim3, const char* anim4, const char* anim5) {
          // The list has five entries whatever the script supplies; a nil animation keeps its
          // position, so the later ones do not move up.
          ScenarioServices().SetSpriteLink(sprite, code, {anim1, anim2, anim3, anim4, anim5});
        }>,
    ScriptFunction<"_face", [](const char* name) { ScenarioServices().SetFace(name); }>,
};

}  // namespace

std::span<const ScriptRow> PictureFunctionRows() { return kScriptApiPicturesFunctions; }
