// The message window's and the gallery's script functions: the notice, the click-wait cursor
// options, the effect skip, the unlock flags and the pages of the gallery entry the title script
// addresses.
// Their bodies are the scenario's, reached through its table.
#include "script/script_api.h"
#include "script/script_binder.h"
#include "services/scenario.h"

namespace {

constexpr ScriptRow kScriptApiWindowFunctions[] = {
    ScriptFunction<"_Message", [](const char* text, bool flag,
                                  double y) { ScenarioServices().ShowNotice(text, flag, y); }>,
    ScriptFunction<"_SetEnterCursor",
                   [](bool enabled, bool followText, bool builtInMark) {
                     ScenarioServices().SetEnterCursor(enabled, followText, builtInMark);
                   }>,
    ScriptFunction<"_IsEffectSkip", [] { return ScenarioServices().IsEffectSkip(); }>,
    ScriptFunction<"GetSave99Flag",
                   [](int32_t index) { return ScenarioServices().GetUnlockFlags(index); }>,
    ScriptFunction<"SetSave99Flag",
                   [](int32_t index, int32_t value) {
                     ScenarioServices().StoreUnlockFlags(index, value);
                   }>,
    ScriptFunction<"CheckFlag", [](const char* name) { return ScenarioServices().FindFlag(name); }>,
    ScriptFunction<"SetTitleMode", [](int32_t index) { ScenarioServices().SetTitleMode(index); }>,
    ScriptFunction<"GetTitleMode", [] { return ScenarioServices().GetTitleMode(); }>,
    ScriptFunction<"SetTitlePageMax",
                   [](int32_t count) { ScenarioServices().SetCurrentItemPageMax(count); }>,
    ScriptFunction<"SetTitlePage",
                   [](int32_t page) { ScenarioServices().SetCurrentItemPage(page); }>,
    ScriptFunction<"BackTitlePage", [] { ScenarioServices().StepTitlePage(-1); }>,
    ScriptFunction<"NextTitlePage", [] { ScenarioServices().StepTitlePage(1); }>,
    ScriptFunction<"GetTitlePage", [] { return ScenarioServices().GetTitlePage(); }>,
};

}  // namespace

std::span<const ScriptRow> WindowFunctionRows() { return kScriptApiWindowFunctions; }
