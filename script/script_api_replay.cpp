// The music, sound-effect and save-point script functions. Their bodies are the scenario's,
// reached through its table.
#include "script/script_api.h"
#include "script/script_binder.h"
#include "services/scenario.h"

namespace {

// Passes music, sound-effect, save-point and slot commands from scripts to the scenario's table.
// Music has no name argument, while sounds are stopped and faded by the name given to _playsound.
// No row returns a value, so a script cannot learn from the call whether a save or load succeeded.
constexpr ScriptRow kScriptApiReplayFunctions[] = {
    ScriptFunction<"_playmusic",
                   [](int32_t number, int32_t mode, int32_t volume) {
                     ScenarioServices().PlayScenarioMusic(number, mode, volume);
                   }>,
    ScriptFunction<"_stopmusic", [] { ScenarioServices().StopScenarioMusic(); }>,
    ScriptFunction<"_volume",
                   [](int32_t volume, double seconds) {
                     ScenarioServices().FadeScenarioMusic(volume, seconds);
                   }>,
    ScriptFunction<"_playsound",
                   [](const char* file, const char* name, int32_t volume, int32_t loop) {
                     // loop is a number, not a boolean: passing true fails the argument check and
                     // raises a Lua error.
                     ScenarioServices().PlayScenarioSound(file, name, volume, loop);
                   }>,
    ScriptFunction<"_stopsound", [](const char* name) { ScenarioServices().StopSound(name); }>,
    ScriptFunction<"_fadesound",
                   [](const char* name, int32_t volume, double seconds) {
                     ScenarioServices().FadeScenarioSound(name, volume, seconds);
                   }>,
    ScriptFunction<"_save",
                   [](const char* label, const char* title, bool flag) {
                     // flag is a boolean, so here 1 fails the check, while nil passes.
                     ScenarioServices().MarkSavePoint(label, title, flag);
                   }>,
    ScriptFunction<"_SaveGameFile",
                   [](int32_t slot, int32_t ask) {
                     ScenarioServices().PostSaveCommand(slot, ask);
                   }>,
    ScriptFunction<"_LoadGameFile",
                   [](int32_t slot, int32_t ask) {
                     // ask is a number, whereas the second argument of _LoadGameData is a boolean;
                     // the two calls are not interchangeable.
                     ScenarioServices().PostLoadCommand(slot, ask);
                   }>,
    ScriptFunction<"_LoadGameData",
                   [](int32_t slot, bool flag) { ScenarioServices().LoadSlotNow(slot, flag); }>,
};

}  // namespace

std::span<const ScriptRow> ReplayFunctionRows() { return kScriptApiReplayFunctions; }
