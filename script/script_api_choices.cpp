// The choice, link, branch, switch and variable script functions: `_select`,
// `_param`, `_branch`, `_startlink`, `_SetMenuPos`, `_SetMenuColor`, `_SetSystemFlag`,
// `_GetSystemFlag`, `_curtain` and `_InitVar`. Their bodies are the scenario engine's, reached
// through its service table.
#include <cstdint>

#include "script/script_api.h"
#include "script/script_binder.h"
#include "services/scenario.h"

namespace {

using S = const char*;

// Hands script calls for choices, links, branches, menu looks, system flags and variables over to
// the scenario engine. A call passes from Lua through the binder's argument conversion into a
// lambda, which looks up ScenarioServices() at that moment and forwards its arguments. The lambdas
// capture nothing, so the rows can be compile-time constants that exist before the service table
// is filled.
constexpr ScriptRow kScriptApiChoicesFunctions[] = {
    ScriptFunction<"_select",
                   [](int32_t id, bool cancel, int32_t initial, S i1, S i2, S i3, S i4, S i5, S i6,
                      S i7, S i8, S i9, S i10, S i11, S i12, S i13, S i14, S i15, S i16) {
                     // All sixteen slots go on in script order. nil passes the argument check for
                     // a string, so slots can arrive without text, and nothing here trims the
                     // list.
                     ScenarioServices().OpenChoiceWindow(
                         id, cancel, initial,
                         {i1, i2, i3, i4, i5, i6, i7, i8, i9, i10, i11, i12, i13, i14, i15, i16});
                   }>,
    ScriptFunction<"_param", [](S text, int32_t code,
                                S tip) { ScenarioServices().AddSelectItem(text, code, tip); }>,
    ScriptFunction<"_branch",
                   [](int32_t index, S l1, S l2, S l3, S l4, S l5, S l6, S l7, S l8, S l9, S l10,
                      S l11, S l12, S l13, S l14, S l15, S l16) {
                     // The index is neither shifted nor range-checked here; its base and the
                     // handling of values beyond the sixteen labels are up to BranchToLabel.
                     ScenarioServices().BranchToLabel(index, {l1, l2, l3, l4, l5, l6, l7, l8, l9,
                                                              l10, l11, l12, l13, l14, l15, l16});
                   }>,
    ScriptFunction<"_startlink",
                   [](bool cancel, S sprite) { ScenarioServices().StartLink(cancel, sprite); }>,
    ScriptFunction<"_SetMenuPos", [](double x, double y) { ScenarioServices().SetMenuPos(x, y); }>,
    ScriptFunction<"_SetMenuColor", [](int32_t a, int32_t r, int32_t g,
                                       int32_t b) { ScenarioServices().SetMenuColor(a, r, g, b); }>,
    ScriptFunction<"_SetSystemFlag",
                   [](int32_t index, bool value) {
                     ScenarioServices().SetSystemFlag(index, value);
                   }>,
    ScriptFunction<"_GetSystemFlag",
                   [](int32_t index) { return ScenarioServices().GetSystemFlag(index); }>,
    ScriptFunction<"_curtain",
                   [](bool mode, double seconds) {
                     // The boolean is turned into a number: true gives 1, false gives 0. _InitVar
                     // does the same.
                     ScenarioServices().SetCurtain(mode ? 1 : 0, seconds);
                   }>,
    ScriptFunction<"_InitVar", [](bool all) { ScenarioServices().InitVariables(all ? 1 : 0); }>,
};

}  // namespace

// The array has static storage, so the span stays valid for the whole run.
std::span<const ScriptRow> ChoiceFunctionRows() { return kScriptApiChoicesFunctions; }
