// The gallery mark's, the movies' and the staff roll's script functions. Their bodies are the
// scenario's, reached through its table.
#include "script/script_api.h"
#include "script/script_binder.h"
#include "services/scenario.h"

namespace {

constexpr ScriptRow kScriptApiMovieFunctions[] = {
    ScriptFunction<"_SetMemory", [](const char* name) { ScenarioServices().SetMemory(name); }>,
    ScriptFunction<"_playmovie",
                   [](const char* file) { return ScenarioServices().PlayScenarioMovie(file); }>,
    ScriptFunction<"_waitmovie", [] { return ScenarioServices().WaitScenarioMovie(); }>,
    ScriptFunction<"_stopmovie", [] { ScenarioServices().StopScenarioMovie(); }>,
    ScriptFunction<"_BeginStaffroll",
                   [](const char* name, bool whiteText) {
                     return ScenarioServices().CreateStaffProcess(name, whiteText) != nullptr;
                   }>,
};

}  // namespace

std::span<const ScriptRow> MovieFunctionRows() { return kScriptApiMovieFunctions; }
