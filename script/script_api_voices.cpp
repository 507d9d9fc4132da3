// The voice functions and the backlog record of the script: their bodies are the scenario's,
// reached through its table.
#include <cstring>

#include "script/script_api.h"
#include "script/script_binder.h"
#include "services/scenario.h"

namespace {

// Nil and exactly "*" ask for the time left of the playing voices; every other text is a name.
const char* VoiceTimeName(const char* name) {
  return name != nullptr && std::strcmp(name, "*") == 0 ? nullptr : name;
}

constexpr ScriptRow kScriptApiVoicesFunctions[] = {
    ScriptFunction<"_playvoice", [](const char* name) { ScenarioServices().PlayVoice(name); }>,
    ScriptFunction<"_stopvoice", [] { ScenarioServices().StopAllVoices(); }>,
    ScriptFunction<"_getvoicetime",
                   [](const char* name) {
                     return ScenarioServices().GetVoiceTime(VoiceTimeName(name));
                   }>,
    ScriptFunction<"_is_onceplayvoice",
                   [](const char* name) { return ScenarioServices().IsOncePlayVoice(name); }>,
    ScriptFunction<"_getvoicevolume",
                   [](const char* name) { return ScenarioServices().GetVoiceVolumeCommand(name); }>,
    ScriptFunction<"_fadevoice",
                   [](int32_t volume, double seconds) {
                     ScenarioServices().FadeVoice(volume, seconds);
                   }>,
    ScriptFunction<"_RecordLog",
                   [](const char* text, const char* name, const char* voice, const char* face) {
                     ScenarioServices().RecordBacklog(text, name, voice, face);
                   }>,
};

}  // namespace

std::span<const ScriptRow> VoiceFunctionRows() { return kScriptApiVoicesFunctions; }
